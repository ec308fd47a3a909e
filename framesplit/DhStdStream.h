#pragma once

#include <deque>
#include <vector>

#include "framesplit/StreamParser.h"

namespace framesplit {

// DHAV frames: 24-byte header with checksum, extension, payload, 8-byte
// trailer; video, audio and auxiliary (text) frames. Kind 8.
class DhStdStream : public StreamParser {
public:
    explicit DhStdStream(uint8_t* workBuffer) : StreamParser(workBuffer) {}
    bool isStartCode(uint32_t window) const override;
    Header parseHeader() override;
    bool checkNext(DH_FRAME_INFO& rec) override;
    int reset(int mode) override;

protected:
    void beginInput() override { m_texts.clear(); }

private:
    int32_t m_keyEncode = 1;  // codec of the last key frame, for P and B frames
    // Zero-terminated copies of this call's text frames; the caller's input
    // is never written.
    std::deque<std::vector<uint8_t>> m_texts;
};

}  // namespace framesplit
