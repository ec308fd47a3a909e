#include "browserctl/panel/CLoadGuard.h"

namespace {
constexpr int kPanes = 36;
constexpr int kLowerPerPass = 4;
constexpr int32_t kLowerWords[3] = {1, 0, 0};
constexpr int32_t kRestoreWords[3] = {1, 0, -1};
}  // namespace

void CLoadGuard::OnSample(int load, IPanes& panes) {
    ++m_highLoadCount;
    if (m_highLoadCount > 1 || load < 95) {
        m_highLoadCount = 0;
    } else {
        m_highLoadCount = 0;
        LowerPass(panes);
    }
    ++m_lowLoadCount;
    if (m_lowLoadCount > 5 || load > 80) {
        m_lowLoadCount = 0;
    }
    if (m_lowLoadCount == 5) {
        m_lowLoadCount = 0;
        RestorePass(panes);
    }
}

void CLoadGuard::LowerPass(IPanes& panes) {
    int lowered = 0;
    for (int p = kPanes - 1; p >= 0 && lowered < kLowerPerPass; --p) {
        int& state = m_paneLoadState[static_cast<size_t>(p)];
        if (!panes.IsPlaying(p)) {
            state = kUntouched;
        } else if (state != kLowered) {
            panes.SetDecodeOption(p, kLowerWords);
            state = kLowered;
            ++lowered;
        }
    }
}

void CLoadGuard::RestorePass(IPanes& panes) {
    for (int p = 0; p < kPanes; ++p) {
        int& state = m_paneLoadState[static_cast<size_t>(p)];
        if (!panes.IsPlaying(p)) {
            state = kUntouched;
        } else if (state != kRestored) {
            panes.SetDecodeOption(p, kRestoreWords);
            state = kRestored;
            return;
        }
    }
}
