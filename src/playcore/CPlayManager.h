#pragma once

// The decoding library's channel table: at most 64 open channels behind one manager lock.
// Handles are positive 32-bit integers that are never given twice in a process, so a handle
// of a closed channel is refused. Any thread; no callbacks.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "playcore/CPlayChannel.h"
#include "playcore/DisplayTarget.h"
#include "playcore/PlaycoreExport.h"

class PLAYCORE_API CPlayManager {
public:
    static constexpr int kChannels = 64;

    // The process-wide manager, made on first use.
    static CPlayManager& instance();

    // Opens a channel presenting into target (null: decode only); its handle, or -1 when 64
    // channels are open.
    int openChannel(std::shared_ptr<playcore::DisplayTarget> target = nullptr);
    // The open channel with that handle, or null. The caller may keep it while it works with
    // it; a closed channel refuses new frames.
    std::shared_ptr<CPlayChannel> channel(int handle);
    // Runs fn(channel) under the manager lock when a channel has that handle; returns false
    // when none has.
    template <class Fn>
    bool withChannel(int handle, Fn&& fn) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_channels.find(handle);
        if (it == m_channels.end()) {
            return false;
        }
        fn(*it->second);
        return true;
    }
    // Closes the channel with that handle (its decode thread stops, outside the manager
    // lock); false when none has it.
    bool close(int handle);
    // Channels open now.
    int openCount();

private:
    CPlayManager() = default;

    std::mutex m_mutex;
    std::map<int, std::shared_ptr<CPlayChannel>> m_channels;  // @GuardedBy m_mutex
    int32_t m_lastHandle = 0;                                 // @GuardedBy m_mutex
};
