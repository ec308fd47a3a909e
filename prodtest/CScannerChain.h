#pragma once

// The scanner chain of the configuration page: a handheld barcode scanner
// types a code and Enter into the focused box, and Enter moves the unit
// along: UUID, CMEI, factory data, device key. This unit is the chain's
// table (what Enter does, by the control it came to); the page runs the
// actions (CDlgConfigurationScanner.cpp). Any thread (no state).

namespace QCHELPER {

// The verification kinds of combo 1113.
constexpr int kVerifyKindMobile = 0;   // "移动"
constexpr int kVerifyKindNeutral = 1;  // "中性"

enum class ScanAction {
    None,
    FocusCmei,         // UUID box, no automatic verification: on to the CMEI box
    VerifyFromRecord,  // UUID box, mobile: CMEI and key from the verification workbook, verify
    Verify,            // UUID box, neutral, a UUID typed: verify
    FocusSetFactory,   // CMEI box: on to the factory-data button
    SetFactory,        // factory-data button: write the factory data, on to the key box
    FocusSetKey,       // key box: on to the key button
    SetKey,            // key button: write the key
    SerialNumber,      // serial-number box: the MES flow
};

struct ScanState {
    bool autoVerify = false;  // "自动校验" (1115) checked
    int verifyKind = kVerifyKindNeutral;
    bool uuidEmpty = true;  // the UUID box (1010) holds no text
};

// What Enter in control focusId does.
ScanAction ScannerChainAction(int focusId, const ScanState& state);

}  // namespace QCHELPER

// The verification kind chosen last in this run (the selection of combo
// 1113); the neutral service until the operator chooses.
extern int g_VerifyKind;
