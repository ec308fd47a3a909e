#include "tools/devsim/MediaLibrary.h"

namespace devsim {

std::shared_ptr<const MediaClip> MediaLibrary::clip(int device, int channel,
                                                    const ClipProfile& profile,
                                                    std::string* error) {
    const Key key{device, channel, profile.width, profile.height, profile.fps, profile.h265};
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_clips.find(key);
    if (it != m_clips.end()) {
        return it->second;
    }
    auto made = MediaClip::encode(profile, device, channel, error);
    if (made) {
        m_clips[key] = made;
    }
    return made;
}

}  // namespace devsim
