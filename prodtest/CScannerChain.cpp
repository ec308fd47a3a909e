#include "prodtest/CScannerChain.h"

#include "prodtest/Resource.h"

int g_VerifyKind = QCHELPER::kVerifyKindNeutral;

namespace QCHELPER {

ScanAction ScannerChainAction(int focusId, const ScanState& state) {
    switch (focusId) {
        case IDC_UUID:
            if (!state.autoVerify) {
                return ScanAction::FocusCmei;
            }
            if (state.verifyKind == kVerifyKindMobile) {
                return ScanAction::VerifyFromRecord;
            }
            if (state.verifyKind == kVerifyKindNeutral && !state.uuidEmpty) {
                return ScanAction::Verify;
            }
            return ScanAction::None;
        case IDC_CMEI:
            return ScanAction::FocusSetFactory;
        case IDC_SET_FACTORY:
            return ScanAction::SetFactory;
        case IDC_DEVICE_KEY:
            return ScanAction::FocusSetKey;
        case IDC_SET_KEY:
            return ScanAction::SetKey;
        case IDC_SERIAL_NUMBER:
            return ScanAction::SerialNumber;
        default:
            return ScanAction::None;
    }
}

}  // namespace QCHELPER
