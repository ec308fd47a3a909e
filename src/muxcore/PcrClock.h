#pragma once

#include <cstdint>

namespace ORLEX {
namespace Media {

// The clock a transport-stream writer sends as PCR, from the time stamps of
// the frames it writes (90 kHz, 33 bits). Frames come in decode order, so with
// B-frames their presentation times go back and forth: the PCR follows the
// largest time seen so far and never goes back. Presentation times are written
// kPtsLead ahead of it, which leaves a decoder that much time to receive a
// picture before it shows it and covers the reordering of B-frames. A time more
// than kMaxReorder behind the largest one is no reordering but a new time line
// (the source restarted): the clock starts again from it, and the packet that
// carries that PCR is marked as a discontinuity.
class PcrClock {
public:
    static constexpr uint64_t kPtsLead = 18000;     // 200 ms
    static constexpr uint64_t kMaxReorder = 90000;  // 1 s
    static constexpr uint64_t kTimeMask = (uint64_t(1) << 33) - 1;

    // Takes the time of the next frame; returns the PCR base to send with it.
    // discontinuity: set when the clock started a new time line here.
    uint64_t next(uint64_t time, bool& discontinuity) {
        time &= kTimeMask;
        discontinuity = false;
        if (!m_started) {
            m_started = true;
            m_largest = time;
            return m_largest;
        }
        const uint64_t ahead = (time - m_largest) & kTimeMask;
        if (ahead < (uint64_t(1) << 32)) {
            m_largest = time;  // forward, also across the 33-bit wrap
        } else if (((m_largest - time) & kTimeMask) > kMaxReorder) {
            m_largest = time;
            discontinuity = true;
        }
        return m_largest;
    }

private:
    bool m_started = false;
    uint64_t m_largest = 0;
};

}  // namespace Media
}  // namespace ORLEX
