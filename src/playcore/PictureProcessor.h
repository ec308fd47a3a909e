#pragma once

// Internal: turns a decoded frame into the Picture a display target gets: any decoder
// format into 8-bit YUV 4:2:0 (libswscale), the display region cut out, the colour
// adjusted and, when the target asks for a size, scaled to it. Frames already in the
// target's form pass through without a copy. Decode thread only.

#include <cstdint>
#include <vector>

#include "playcore/DisplayTarget.h"
#include "playcore/MediaTypes.h"

struct AVFrame;
struct SwsContext;

namespace playcore {

class PictureProcessor {
public:
    PictureProcessor() = default;
    ~PictureProcessor();
    PictureProcessor(const PictureProcessor&) = delete;
    PictureProcessor& operator=(const PictureProcessor&) = delete;

    // The picture of frame for a target of targetW x targetH (0: as decoded); valid until
    // the next call. False when the frame cannot be converted.
    bool process(const AVFrame* frame, const Region& region, const Colour& colour, int targetW,
                 int targetH, Picture* out);

    // RGB (B, G, R bytes, rows top down, stride 3 x width) of the whole frame. False when it
    // cannot be converted.
    static bool toBgr(const AVFrame* frame, std::vector<uint8_t>* bgr);

private:
    struct Planes {
        std::vector<uint8_t> y, u, v;
        void resize(int w, int h);
        void point(int w, int h, Picture* p) const;
    };

    SwsContext* m_convert = nullptr;  // any format to YUV 4:2:0
    SwsContext* m_scale = nullptr;    // to the target size
    Planes m_converted;
    Planes m_adjusted;
    Planes m_scaled;
};

}  // namespace playcore
