#pragma once

// The binding of one dialog control to one record field, with the kinds of
// the page base (0..7) and those of the fixed-page pattern (8..12), which the
// page descriptions use. FieldBinder.h moves the values.

#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/tagCfgField.h"

namespace pages {

enum BindKind : int {
    // The page base's kinds.
    kBindText = 0,       // window text; an empty text is stored when the control is missing
    kBindCheck = 1,      // check state = the field's value; back 0/1
    kBindCombo = 2,      // item whose data equals the field; back the item data, -1 with none
    kBindIpAddress = 3,  // dotted IPv4 text in the field
    kBindSlider = 4,     // position
    kBindRadio = 5,      // checked when field == compare value; back the compare value when checked
    kBindTextKeep = 6,   // window text; the field stays when the control is missing
    kBindCheckPair = 7,  // checked when field == pair[1]; back pair[1] or pair[0]
    // The fixed-page pattern's kinds.
    kBindCheckNonZero = 8,  // checked when nonzero; back 1 or 0
    kBindComboValue = 9,    // item whose data equals the field; back only a valid selection
    kBindComboPosition =
        10,                 // selected by position (none when out of range); back a valid selection
    kBindIpNumber = 11,     // 32-bit address in network byte order
    kBindComboSwitch = 12,  // position 1 when the field is nonzero; back: position 1 gives the
                            // linked edit's number limited to [minimum, maximum], else 0
};

constexpr bool IsKnownKind(int kind) {
    return kind >= kBindText && kind <= kBindComboSwitch;
}

}  // namespace pages

struct tagCfgFieldBind {
    int kind = pages::kBindText;
    int compare = 0;                 // the value of kind 5 (always 0 from BindField)
    std::vector<uint8_t> valuePair;  // owned copy of the bytes given at binding
    int valuePairSize = 0;
    tagCfgField field;
    // Kind 12 only: the edit whose number is stored, and its limits.
    int linkControl = 0;
    int minimum = 0;
    int maximum = 0;
};
