#include "prodtest/CallResultBox.h"

#include "platform/mfc/Mfc.h"

namespace QCHELPER {

CallOutcome ShowCallOutcome(CWnd& owner, CallOutcome outcome, const std::string& caption,
                            const std::string& doneText, const std::string& failedText) {
    switch (outcome) {
        case CallOutcome::Done:
            if (!doneText.empty()) {
                owner.MessageBox(doneText.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
            }
            break;
        case CallOutcome::NotSupported:
            owner.MessageBox(UnsupportedText().c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
            break;
        case CallOutcome::Failed:
            owner.MessageBox(failedText.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
            break;
    }
    return outcome;
}

}  // namespace QCHELPER
