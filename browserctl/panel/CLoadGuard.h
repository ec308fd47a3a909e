#pragma once

// The main panel's processor-load guard: at 95 percent or more it lowers
// the decoding effort of up to four more playing panes per sample, from the
// highest pane; after five quiet samples (80 percent or less) it restores
// one pane. UI thread (the panel's one-second timer).

#include <array>
#include <cstddef>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"

class KQ410_API CLoadGuard {
public:
    // What the guard does to the panes (the engine in the panel).
    class IPanes {
    public:
        virtual ~IPanes() = default;
        // Live video, a remote recording or a local file.
        virtual bool IsPlaying(int pane) = 0;
        // Play option 3 with three 32-bit words.
        virtual void SetDecodeOption(int pane, const int32_t words[3]) = 0;
    };

    // Per pane: 0 untouched, -1 lowered, 1 restored.
    enum State { kUntouched = 0, kLowered = -1, kRestored = 1 };

    // One successful load sample (percent).
    void OnSample(int load, IPanes& panes);

    int PaneState(int pane) const { return m_paneLoadState[static_cast<size_t>(pane)]; }
    int HighLoadCount() const { return m_highLoadCount; }
    int LowLoadCount() const { return m_lowLoadCount; }
    // Both counts and every pane's state back to 0 (a device logged out).
    void Reset() {
        m_highLoadCount = 0;
        m_lowLoadCount = 0;
        m_paneLoadState.fill(0);
    }

private:
    void LowerPass(IPanes& panes);
    void RestorePass(IPanes& panes);

    int m_highLoadCount = 0;
    int m_lowLoadCount = 0;
    std::array<int, 36> m_paneLoadState{};
};
