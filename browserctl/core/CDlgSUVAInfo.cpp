#include "browserctl/core/CDlgSUVAInfo.h"

#include <memory>

#include "browserctl/core/CtlMessages.h"

LRESULT CDlgSUVAInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SDK_NOTIFY) {
        // The poster handed over the words.
        std::unique_ptr<int32_t[]> words(reinterpret_cast<int32_t*>(lParam));
        if (words) {
            OnOverlayReport(static_cast<int>(wParam), words.get());
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgSUVAInfo::OnOverlayReport(int /*channel*/, const int32_t* /*words*/) {}
