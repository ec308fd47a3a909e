#pragma once

#include "framesplit/StreamParser.h"

namespace framesplit {

// Stream parameters that detection reads from the AVI headers.
struct AviParams {
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameRate = 0;
    int32_t bitsPerSample = 8;
    int32_t samplesPerSecond = 8000;
};

// AVI files: slices the "00dc" video and "01wb" audio chunks. Kind 2. The
// holder rebuilds each fetched frame in the device frame format.
class AVIStream : public StreamParser {
public:
    AVIStream(uint8_t* workBuffer, const AviParams& params)
        : StreamParser(workBuffer), m_params(params) {}
    bool isStartCode(uint32_t window) const override;
    Header parseHeader() override;
    bool checkNext(DH_FRAME_INFO& rec) override;
    const AviParams& params() const { return m_params; }

private:
    AviParams m_params;
};

}  // namespace framesplit
