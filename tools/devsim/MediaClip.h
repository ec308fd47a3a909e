#pragma once

// The simulator's media: a short clip of a moving test pattern, encoded once with
// libavcodec (libx264 or libx265) and looped by every stream that shows it, and a block of
// G.711 tone. The picture's colour tells devices and channels apart (patternColour).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace devsim {

// Size, rate and codec of one clip.
struct ClipProfile {
    int width = 704;
    int height = 576;
    int fps = 25;
    bool h265 = false;
};

// Parses "WxH@FPS" (e.g. "704x576@25"); false for anything else or sizes out of range.
bool parseClipProfile(const std::string& text, ClipProfile* out);

struct Rgb {
    uint8_t r, g, b;
};
// Background colour of the pattern of device `device`, channel `channel`.
Rgb patternColour(int device, int channel);

class MediaClip {
public:
    // Encodes 2 GOPs of 2 seconds each of the pattern of (device, channel). Null with
    // *error when the encoder is not there or fails.
    static std::shared_ptr<const MediaClip> encode(const ClipProfile& profile, int device,
                                                   int channel, std::string* error);

    const ClipProfile& profile() const { return m_profile; }
    // Access units in Annex B form, one per picture; key frames at every GOP start.
    size_t frameCount() const { return m_frames.size(); }
    const std::string& frame(size_t i) const { return m_frames[i]; }
    bool key(size_t i) const { return m_keys[i]; }
    int gop() const { return m_gop; }

private:
    ClipProfile m_profile;
    int m_gop = 50;
    std::vector<std::string> m_frames;
    std::vector<bool> m_keys;
};

// Picture `index` of the pattern of (device, channel) at the profile's size as a JPEG file
// (the snapshot a device keeps). Empty with *error when the encoder fails.
std::string encodeJpeg(const ClipProfile& profile, int device, int channel, int index,
                       std::string* error);

// 40 ms of a 400 Hz tone at 8 kHz as G.711 (A-law, or µ-law when ulaw), 320 bytes.
const std::string& g711Block(bool ulaw);

}  // namespace devsim
