#include "framesplit/StreamParser.h"

#include <cstring>

#include "framesplit/FrameDate.h"

namespace framesplit {

namespace {
bool within(const void* p, const uint8_t* lo, const uint8_t* hi) {
    auto v = reinterpret_cast<uintptr_t>(p);
    return v >= reinterpret_cast<uintptr_t>(lo) && v <= reinterpret_cast<uintptr_t>(hi);
}
}  // namespace

StreamParser::StreamParser(uint8_t* workBuffer) : m_base(workBuffer), m_pos(workBuffer) {}

DH_FRAME_INFO* StreamParser::beginFrame(uint32_t need) {
    DH_FRAME_INFO* rec = m_frames.getFree();
    m_pending = rec;
    m_need = need;
    m_failFrame = false;
    return rec;
}

DH_FRAME_INFO* StreamParser::beginFrame(const uint8_t* s, size_t hdr, uint32_t len) {
    DH_FRAME_INFO* rec = beginFrame(len);
    rec->header = const_cast<uint8_t*>(s);
    rec->data = const_cast<uint8_t*>(s + hdr);
    rec->frameLength = len + static_cast<uint32_t>(hdr);
    rec->dataLength = len;
    return rec;
}

void StreamParser::setDate(DH_FRAME_INFO& rec, uint32_t w) {
    if (m_haveDate && w == m_dateWord) {
        const int32_t seconds = m_dateSeconds;
        setFrameDateFields(rec, w);
        rec.timeStamp = seconds;
        return;
    }
    setFrameDate(rec, w);
    m_haveDate = true;
    m_dateWord = w;
    m_dateSeconds = rec.timeStamp;
}

bool StreamParser::checkNextCommon(const uint32_t* codes, size_t n) {
    m_window = 0;
    m_winBytes = 0;
    for (int i = 0; i < 4; ++i) {
        if (m_avail == 0) {
            return true;
        }
        shiftByte();
        const int shift = 8 * (3 - i);
        bool prefix = false;
        for (size_t k = 0; k < n && !prefix; ++k) {
            prefix = (codes[k] >> shift) == m_window;
        }
        if (!prefix) {
            return false;
        }
    }
    return true;
}

void StreamParser::dropAll() {
    onDrop();
    m_pos = m_base;
    m_need = 0;
    m_held = 0;
    m_avail = 0;
    if (m_pending) {
        m_frames.release(m_pending);
        m_pending = nullptr;
    }
}

void StreamParser::keep(const uint8_t* from, size_t n) {
    m_avail = 0;
    m_need = 0;
    if (m_inBuffer) {
        // Already in the work buffer: the next call moves them to its start.
        m_pos = from;
        m_held = n;
        return;
    }
    // Behind the bytes that frames of this call still use. Bounded by the
    // held total checked on entry, except after a failed spanning frame.
    if (m_live + n > kHoldLimit) {
        onDrop();
        m_pos = m_base;
        m_held = 0;
        return;
    }
    if (n > 0) {
        std::memcpy(m_base + m_live, from, n);
    }
    m_pos = m_base + m_live;
    m_held = n;
}

void StreamParser::queue(DH_FRAME_INFO* rec, const uint8_t* lo, const uint8_t* frameEnd) {
    // A record never claims bytes beyond what the parser has seen of its
    // frame (sequence-checked frames announce one byte more than they wait for).
    if (within(rec->header, lo, frameEnd)) {
        size_t room = static_cast<size_t>(frameEnd - rec->header);
        if (rec->frameLength > room) {
            rec->frameLength = static_cast<uint32_t>(room);
        }
    }
    if (within(rec->data, lo, frameEnd)) {
        size_t room = static_cast<size_t>(frameEnd - rec->data);
        if (rec->dataLength > room) {
            rec->dataLength = static_cast<uint32_t>(room);
        }
    }
    m_frames.pushReady(rec);
}

int StreamParser::inputData(const uint8_t* piece, int32_t length) {
    if (!piece || length <= 0) {
        return -1;
    }
    const size_t len = static_cast<size_t>(length);
    // Records of the previous call point into memory that is about to change.
    m_frames.recycleReady();
    beginInput();
    if (m_held + len > kHoldLimit) {
        dropAll();
        return kNotTaken;
    }
    if (m_held > 0 && m_pos != m_base) {
        std::memmove(m_base, m_pos, m_held);
    }
    m_pos = m_base;
    resetWindow();
    m_live = 0;

    if (m_need == 0) {
        if (m_held > 0) {
            std::memcpy(m_base + m_held, piece, len);
            m_avail = m_held + len;
            m_inBuffer = true;
            m_regionLo = m_base;
        } else {
            m_pos = piece;
            m_avail = len;
            m_inBuffer = false;
            m_regionLo = piece;
        }
        m_held = 0;
        scan();
        return 0;
    }

    if (!m_pending) {
        m_need = 0;
        m_held = 0;
        return 0;
    }
    if (len < m_need) {
        std::memcpy(m_base + m_held, piece, len);
        m_held += len;
        m_need -= static_cast<uint32_t>(len);
        return 0;
    }
    std::memcpy(m_base + m_held, piece, m_need);
    m_live = m_held + m_need;
    m_held = 0;
    m_inBuffer = false;
    m_regionLo = piece;
    m_pos = piece + m_need;
    m_avail = len - m_need;
    m_need = 0;
    DH_FRAME_INFO* rec = m_pending;
    m_pending = nullptr;
    if (!checkNext(*rec)) {
        rec->dataLength = 0;
        m_pos = piece;
        m_avail = len;
        resetWindow();
    }
    if (m_failThis) {
        rec->dataLength = 0;
    }
    queue(rec, m_base, m_base + m_live);
    scan();
    return 0;
}

void StreamParser::scan() {
    for (;;) {
        bool sc = windowHasStartCode();
        // A frame needs at least 16 bytes from its start code on; fewer wait
        // for more input (counted from the start code, so the decision does
        // not depend on where the input was cut).
        if (m_avail == 0 || m_avail + (sc ? 4 : 0) < 16) {
            keepRest();
            return;
        }
        while (!sc && m_avail > 0) {
            shiftByte();
            sc = windowHasStartCode();
        }
        if (!sc) {
            keepRest();
            return;
        }
        const uint8_t* regionEnd = m_pos + m_avail;
        const Header h = parseHeader();
        if (h == Header::Incomplete) {
            keepRest();
            return;
        }
        if (h == Header::Reject) {
            if (m_avail == 0) {
                resetWindow();
                keepRest();
                return;
            }
            shiftByte();
            continue;
        }
        DH_FRAME_INFO* rec = m_pending;
        const uint8_t* hdrEnd = m_pos;
        m_failThis = m_failFrame;
        if (m_need > m_avail) {
            if (m_need >= kSpanLimit) {
                rec->dataLength = 0;
                m_pending = nullptr;
                queue(rec, m_regionLo, regionEnd);
                m_pos = m_base;
                m_avail = 0;
                m_need = 0;
                m_held = 0;
                resetWindow();
                return;
            }
            const uint8_t* head = rec->header;
            const size_t dataOff = static_cast<size_t>(rec->data - rec->header);
            const uint32_t need = m_need - static_cast<uint32_t>(m_avail);
            keep(head, static_cast<size_t>(regionEnd - head));
            if (m_held == 0) {
                m_frames.release(rec);
                m_pending = nullptr;
                return;
            }
            m_need = need;
            // The next call moves the kept bytes to the buffer start.
            rec->header = m_base;
            rec->data = m_base + dataOff;
            return;
        }
        m_pos += m_need;
        m_avail -= m_need;
        const uint8_t* frameEnd = m_pos;
        m_need = 0;
        m_pending = nullptr;
        if (!checkNext(*rec)) {
            rec->dataLength = 0;
            m_pos = hdrEnd;
            m_avail = static_cast<size_t>(regionEnd - hdrEnd);
            resetWindow();
        }
        if (m_failThis) {
            rec->dataLength = 0;
        }
        queue(rec, m_regionLo, frameEnd);
    }
}

DH_FRAME_INFO* StreamParser::getNextFrame() {
    DH_FRAME_INFO* r = m_frames.takeReady();
    if (r) {
        m_frames.release(r);
        m_lastReturned = r;
    }
    return r;
}

DH_FRAME_INFO* StreamParser::getNextKeyFrame() {
    while (DH_FRAME_INFO* r = m_frames.takeReady()) {
        m_frames.release(r);
        if (r->subType == 0) {
            m_lastReturned = r;
            return r;
        }
    }
    return nullptr;
}

int StreamParser::reset(int mode) {
    if (mode == 2) {
        return 0;
    }
    m_pos = m_base;
    m_avail = 0;
    m_held = 0;
    m_need = 0;
    m_frames.recycleReady();
    if (m_pending) {
        m_frames.release(m_pending);
        m_pending = nullptr;
    }
    m_lastSeq = 0;
    m_formatState[0] = m_formatState[1] = 0;
    return 0;
}

}  // namespace framesplit
