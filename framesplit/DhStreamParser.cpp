#include "framesplit/DhStreamParser.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <new>

#include "bedrock/ByteOrder.h"
#include "framesplit/AVIStream.h"
#include "framesplit/DhStdStream.h"
#include "framesplit/FrameDate.h"
#include "framesplit/NewStream.h"
#include "framesplit/PSStream.h"
#include "framesplit/StreamDetector.h"
#include "framesplit/SvacStream.h"
#include "framesplit/XMStreamEx.h"

namespace framesplit {

namespace {

std::unique_ptr<StreamParser> createParser(int kind, uint8_t* work, const AviParams& avi) {
    switch (kind) {
        case kKindAvi:
            return std::make_unique<AVIStream>(work, avi);
        case kKindDevice:
            return std::make_unique<NewStream>(work);
        case kKindPs:
            return std::make_unique<PSStream>(work);
        case kKindDhav:
            return std::make_unique<DhStdStream>(work);
        case kKindSvac:
            return std::make_unique<SvacStream>(work);
        case kKindXm:
            return std::make_unique<XMStreamEx>(work);
        default:
            return nullptr;
    }
}

}  // namespace

// User-provided so that the work buffer is not zero-filled on creation.
DhStreamParser::DhStreamParser() {}

DhStreamParser::~DhStreamParser() = default;

namespace {

// A parser's answer as the holder reports it.
int report(int parsed) {
    return parsed == StreamParser::kNotTaken ? StreamParser::kNotTaken : parsed < 0 ? -1 : 0;
}

}  // namespace

int DhStreamParser::inputData(const uint8_t* data, int32_t length) {
    if (!data || length <= 0) {
        return -1;
    }
    try {
        if (m_kind != kKindNone) {
            m_firstInput.clear();
            return report(m_parser->inputData(data, length));
        }
        return detectAndStart(data, static_cast<size_t>(length));
    } catch (...) {
        // Out of memory inside a parser: the handle stays usable.
        return -1;
    }
}

int DhStreamParser::detectAndStart(const uint8_t* data, size_t length) {
    const uint8_t* p = data;
    size_t n = length;
    size_t from = 0;
    if (m_undetected.size() + length > INT32_MAX) {
        m_undetected.clear();
    }
    if (!m_undetected.empty()) {
        // Bytes kept earlier held no signature (unless an AVI header is being
        // gathered); only one ending in the new bytes can pass its test now.
        from = m_waitingForAvi ? 0 : m_undetected.size() > 24 ? m_undetected.size() - 24 : 0;
        m_undetected.insert(m_undetected.end(), data, data + length);
        p = m_undetected.data();
        n = m_undetected.size();
    }
    AviParams avi;
    bool aviComplete = false;
    const int kind = detectStreamKind(p, n, from, &avi, &aviComplete);
    // AVI headers are read in one go, so wait for all of them (up to a bound).
    m_waitingForAvi = kind == kKindAvi && !aviComplete && n < kDetectKeep;
    if (kind == kKindNone || m_waitingForAvi) {
        if (m_undetected.empty()) {
            m_undetected.assign(data, data + length);
        }
        if (m_undetected.size() > kDetectKeep && kind == kKindNone) {
            m_undetected.erase(m_undetected.begin(),
                               m_undetected.end() - static_cast<long>(kDetectKeep));
        }
        return -1;
    }
    m_parser = createParser(kind, m_work, avi);
    m_kind = kind;
    if (p == data) {
        return report(m_parser->inputData(data, static_cast<int32_t>(length)));
    }
    m_firstInput.swap(m_undetected);
    m_undetected.clear();
    m_undetected.shrink_to_fit();
    return report(
        m_parser->inputData(m_firstInput.data(), static_cast<int32_t>(m_firstInput.size())));
}

DH_FRAME_INFO* DhStreamParser::getNextFrame() {
    if (m_kind == kKindNone || !m_parser) {
        return nullptr;
    }
    DH_FRAME_INFO* r = m_parser->getNextFrame();
    if (r && m_kind == kKindAvi) {
        rebuildAviFrame(*r);
    }
    return r;
}

void DhStreamParser::rebuildAviFrame(DH_FRAME_INFO& r) {
    uint8_t* area = m_work + kAviAreaOffset;
    size_t hdr = 0;
    if (r.type == 1 && r.subType == 0) {
        hdr = 16;
    } else if (r.type == 1 && r.subType == 1) {
        hdr = 8;
    } else if (r.type == 2) {
        hdr = 8;
    } else {
        r.header = area;
        return;
    }
    // The area holds one frame; a larger chunk is handed out without payload.
    if (r.dataLength > kAviAreaSize - hdr) {
        r.dataLength = 0;
    }
    area[0] = 0;
    area[1] = 0;
    area[2] = 1;
    if (hdr == 16) {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        area[3] = 0xFD;
        area[4] = 0;
        area[5] = uint8_t(r.frameRate);
        area[6] = uint8_t(r.width / 8);
        area[7] = uint8_t(r.height / 8);
        const uint32_t date =
            makeDateWord(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        ORLEX::Bytes::storeLE32(area + 8, date);
        ORLEX::Bytes::storeLE24(area + 12, r.dataLength);
        area[15] = m_aviCounter++;
    } else if (r.type == 1) {
        area[3] = 0xFC;
        ORLEX::Bytes::storeLE24(area + 4, r.dataLength);
        area[7] = m_aviCounter++;
    } else {
        area[3] = 0xF0;
        area[4] = 15;
        area[5] = r.samplesPerSecond == 8000 ? 2 : 4;
        ORLEX::Bytes::storeLE16(area + 6, static_cast<uint16_t>(r.dataLength));
    }
    if (r.dataLength > 0) {
        std::memmove(area + hdr, r.data, r.dataLength);
    }
    r.header = area;
    r.data = area + hdr;
    r.frameLength = r.dataLength + static_cast<uint32_t>(hdr);
}

}  // namespace framesplit
