#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framesplit/DhFrameInfo.h"
#include "framesplit/StreamParser.h"

namespace framesplit {

// The object behind a framesplit handle: owns the work buffer, picks the
// format from the first piece in which detection recognises one, then
// forwards every piece and frame request to that parser. Not thread safe.
class DhStreamParser {
public:
    static constexpr size_t kWorkBufferSize = 2457600;
    // AVI frames are rebuilt behind the parser's part of the work buffer.
    static constexpr size_t kAviAreaOffset = StreamParser::kHoldLimit;
    static constexpr size_t kAviAreaSize = kWorkBufferSize - kAviAreaOffset;
    // Undetected input kept for detection, so that a signature cut by a piece
    // boundary (or input in tiny pieces) is still recognised.
    static constexpr size_t kDetectKeep = 65536;

    DhStreamParser();
    virtual ~DhStreamParser();
    DhStreamParser(const DhStreamParser&) = delete;
    DhStreamParser& operator=(const DhStreamParser&) = delete;

    // Detects the format while none is chosen (-1 while none is found; the
    // last kDetectKeep bytes are kept and examined again with the next piece),
    // then slices the input; 0, or -1 when parsing failed, or
    // StreamParser::kNotTaken for a piece the parser cannot take (see there).
    int inputData(const uint8_t* data, int32_t length);
    // The oldest sliced frame, or null; AVI frames come rebuilt as device
    // frames in the holder's area, valid until the next call.
    DH_FRAME_INFO* getNextFrame();
    // The chosen parser's code (0 while none is chosen).
    int kind() const { return m_kind; }
    StreamParser* parser() const { return m_parser.get(); }

private:
    int detectAndStart(const uint8_t* data, size_t length);
    void rebuildAviFrame(DH_FRAME_INFO& rec);

    std::vector<uint8_t> m_undetected;  // tail of the input seen while detecting
    std::vector<uint8_t> m_firstInput;  // what the new parser got first; valid until next input
    std::unique_ptr<StreamParser> m_parser;
    int m_kind = 0;
    uint8_t m_work[kWorkBufferSize];  // not cleared: the parsers write before they read
    uint8_t m_aviCounter = 0;
    bool m_waitingForAvi = false;
};

}  // namespace framesplit
