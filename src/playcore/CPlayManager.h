#pragma once

// The decoding library's channel table: 64 channels behind one manager lock.
// Opening channels belongs to the full player; openChannel is the hook it (and
// the tests) use. Any thread; callbacks none.

#include <array>
#include <memory>
#include <mutex>

#include "playcore/CPlayChannel.h"
#include "playcore/PlaycoreExport.h"

class PLAYCORE_API CPlayManager {
public:
    static constexpr int kChannels = 64;

    // The process-wide manager, made on first use.
    static CPlayManager& instance();

    // Opens a channel in a free slot; its handle (1..64), -1 when all are in use.
    int openChannel();
    // Runs fn(channel) under the manager lock when a channel has that handle;
    // returns false when none has.
    template <class Fn>
    bool withChannel(int handle, Fn&& fn) {
        std::lock_guard<std::mutex> lock(m_mutex);
        CPlayChannel* c = find(handle);
        if (c == nullptr) {
            return false;
        }
        fn(*c);
        return true;
    }
    // Closes the channel with that handle; false when none has it.
    bool close(int handle);

private:
    CPlayManager() = default;
    CPlayChannel* find(int handle);

    std::mutex m_mutex;
    std::array<std::unique_ptr<CPlayChannel>, kChannels> m_channels;
};
