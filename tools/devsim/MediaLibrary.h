#pragma once

// The clips of one simulator run: each (device, channel, profile) is encoded the first time
// a stream asks for it and then shared by every stream and client. Thread-safe.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "tools/devsim/MediaClip.h"

namespace devsim {

class MediaLibrary {
public:
    // The clip, encoded now if no stream asked for it before; null with *error on failure.
    std::shared_ptr<const MediaClip> clip(int device, int channel, const ClipProfile& profile,
                                          std::string* error);

private:
    using Key = std::tuple<int, int, int, int, int, bool>;
    std::mutex m_mutex;  // guards m_clips; held while encoding, so a clip is made once
    std::map<Key, std::shared_ptr<const MediaClip>> m_clips;
};

}  // namespace devsim
