#pragma once

// The state of one check item: shown as a control's background colour
// (CheckStateBrushes.h) and written to the result workbooks.
enum CheckState : int {
    IGNORE = 0,  // not part of this run, or no check
    INIT = 1,    // not started yet
    CHECKING = 2,
    PASS = 3,
    FAIL = 4,
    UNCONFIRMED = 5,  // the operator gave no answer
};

// The state's text as the result workbooks hold it (fixed, not translated);
// "IGNORE" for a value outside the table.
inline const char* CheckStateText(int state) {
    switch (state) {
        case INIT:
            return "INIT";
        case CHECKING:
            return "CHECKING";
        case PASS:
            return "PASS";
        case FAIL:
            return "FAIL";
        case UNCONFIRMED:
            return "UNCONFIRMED";
        default:
            return "IGNORE";
    }
}
