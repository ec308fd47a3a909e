#pragma once

// Where a live or playback stream shows its pictures: the caller's window (or a frame counter
// without one) and, while a second view is on, a second window that gets every picture too.
// The draw hook belongs to the first display. present runs on the channel's decode thread;
// setSecond on any thread.

#include <memory>
#include <mutex>

#include "playcore/DisplayTarget.h"

namespace tessera {

class StreamView : public playcore::DisplayTarget {
public:
    explicit StreamView(void* window);

    bool present(const playcore::Picture& picture) override;
    void size(int* width, int* height) const override;
    void setDrawHook(playcore::DrawHook hook) override;

    // Shows every picture also in window from now on (null: no second window).
    void setSecond(void* window);
    // Pictures the second window took.
    uint64_t secondPresented();

private:
    std::shared_ptr<playcore::DisplayTarget> m_first;
    std::mutex m_mutex;
    std::shared_ptr<playcore::DisplayTarget> m_second;  // @GuardedBy m_mutex
    uint64_t m_secondPresented = 0;                     // @GuardedBy m_mutex
};

}  // namespace tessera
