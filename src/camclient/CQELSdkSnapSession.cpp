#include "camclient/CQELSdkSnapSession.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkDvrip.h"

using ORLEX::Net::_SockInfo;
using namespace QELSDK;

namespace {

// Room a picture record gets beyond its payload.
constexpr size_t kPictureSlack = 40;

QELSnapPicture* makeRecordFor(std::unique_ptr<QELSnapPicture>& slot, size_t extlen) {
    const size_t need = extlen + kPictureSlack;  // size_t: no wrap below kMaxPicture
    if (slot && slot->capacity < need) {
        slot.reset();
    }
    if (!slot) {
        slot.reset(new QELSnapPicture);
        slot->payload.reset(new uint8_t[need]);
        slot->capacity = need;
    }
    return slot.get();
}

}  // namespace

CQELSdkSnapSession::CQELSdkSnapSession(int deviceId)
    : m_deviceId(deviceId), m_buffer(new uint8_t[MAX_BUFFERLENGTH]) {
    m_kind = kSessionSnap;
    InitParam();
    setState(kLOGIN_NEEDRECONNECT);
}

CQELSdkSnapSession::~CQELSdkSnapSession() = default;

void CQELSdkSnapSession::InitParam() {
    m_bComplete = true;
    m_heartbeats.store(0);
    m_lastCount.store(-1);
    m_lastType = -1;
    m_big.reset();
    m_small.reset();
    m_descriptor.reset();
    std::memset(m_buffer.get(), 0, m_curbuffermax * MAX_BUFFERLENGTH);
    m_buffersize = 0;
    ORLEX_LOG_DEBUG("CQELSdkSnapSession::InitParam set m_buffersize=" << m_buffersize);
}

int CQELSdkSnapSession::OnConnect(const _SockInfo& info) {
    std::lock_guard<std::mutex> lock(m_rxMutex);
    setState(kESTABLISH);
    CQELSdkTCPSession::OnConnect(info);
    InitParam();
    ORLEX_LOG_DEBUG("CQELSdkSnapSession OnConnect, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                            << info.remoteAddr.ToString());
    return 0;
}

int CQELSdkSnapSession::OnClose(const _SockInfo& info) {
    std::lock_guard<std::mutex> lock(m_rxMutex);
    CQELSdkTCPSession::OnClose(info);
    setState(kLOGIN_NEEDRECONNECT);
    ORLEX_LOG_WARNING("CQELSdkSnapSession OnClose, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                            << info.remoteAddr.ToString());
    dropBuffer();
    return 0;
}

int CQELSdkSnapSession::OnError(int, const _SockInfo& info) {
    ORLEX_LOG_WARNING("CQELSdkSnapSession OnError, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                            << info.remoteAddr.ToString());
    return 0;
}

int CQELSdkSnapSession::OnTimeOut(const _SockInfo& info) {
    setState(kLOGIN_NEEDRECONNECT);
    ORLEX_LOG_WARNING("CQELSdkSnapSession OnTimeOut, Handle:" << info.tcpHandle << ", remoteAddr:"
                                                              << info.remoteAddr.ToString());
    return 0;
}

void CQELSdkSnapSession::dropBuffer() {
    std::memset(m_buffer.get(), 0, m_buffersize);
    m_buffersize = 0;
}

int CQELSdkSnapSession::OnCmdCome(const char* data, int len, const _SockInfo&) {
    if (data == nullptr || len <= 0) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_rxMutex);
    const size_t n = static_cast<size_t>(len);
    if (m_buffersize + n > m_curbuffermax * MAX_BUFFERLENGTH) {
        // What is held is less than one header: keep it, so a split header is
        // not lost.
        ORLEX_LOG_WARNING(
            "CQELSdkSnapSession::OnCmdCome m_buffersize + nLen>m_curbuffermax*"
            "MAX_BUFFERLENGTH,m_buffersize="
            << m_buffersize << ",nLen=" << len << ",m_curbuffermax=" << m_curbuffermax);
        while (m_buffersize + n > m_curbuffermax * MAX_BUFFERLENGTH) {
            ++m_curbuffermax;
        }
        ORLEX_LOG_WARNING(
            "CQELSdkSnapSession::OnCmdCome new m_buffersize ,m_curbuffermax=" << m_curbuffermax);
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[m_curbuffermax * MAX_BUFFERLENGTH]());
        std::memcpy(bigger.get(), m_buffer.get(), m_buffersize);
        m_buffer = std::move(bigger);
    }
    std::memcpy(m_buffer.get() + m_buffersize, data, n);
    m_buffersize += n;
    parseBuffer();
    return 0;
}

void CQELSdkSnapSession::parseBuffer() {
    const uint8_t* buf = m_buffer.get();
    size_t pos = 0;
    while (pos < m_buffersize) {
        if (!m_bComplete) {
            pos += continuePicture(buf + pos, m_buffersize - pos);
            continue;
        }
        if (m_buffersize - pos < kDvripHeaderSize) {
            break;  // a split header: wait for the rest
        }
        const uint8_t* h = buf + pos;
        if (h[0] != kSnapMark) {
            ORLEX_LOG_WARNING("CQELSdkSnapSession: message without 'B', buffer dropped");
            pos = m_buffersize;
            break;
        }
        const uint32_t extlen = dvripExtLen(h);
        pos += kDvripHeaderSize;
        if (extlen == 0) {
            ORLEX_LOG_TRACE("CQELSdkSnapSession::recv heartbeat");
            m_heartbeats.fetch_add(1);
            continue;
        }
        if (!startPicture(h, extlen)) {
            ORLEX_LOG_ERROR("CQELSdkSnapSession: picture of " << extlen
                                                              << " bytes refused, closing");
            dropBuffer();
            m_bComplete = true;
            setState(kLOGIN_NEEDRECONNECT);
            closeConnection(false);
            return;
        }
    }
    const size_t rest = m_buffersize - pos;
    if (rest > 0 && pos > 0) {
        std::memmove(m_buffer.get(), buf + pos, rest);
    }
    m_buffersize = rest;
}

bool CQELSdkSnapSession::startPicture(const uint8_t* header, uint32_t extlen) {
    if (extlen > kMaxPicture) {
        return false;
    }
    if (!m_descriptor) {
        m_descriptor.reset(new uint8_t[kDvripFieldsSize]);
    }
    std::memcpy(m_descriptor.get(), header + kDvripFieldsOffset, kDvripFieldsSize);
    const int type = header[kDvripFieldsOffset];
    QELSnapPicture* target = nullptr;
    if (type != 0) {
        if (m_lastType != 0) {
            ORLEX_LOG_WARNING("CQELSdkSnapSession::_onTransPhoto last type is not big,error");
        }
        target = makeRecordFor(m_small, extlen);
    } else {
        target = makeRecordFor(m_big, extlen);
    }
    std::memcpy(target->descriptor, header + kDvripFieldsOffset, kDvripFieldsSize);
    target->extlen = extlen;
    target->datalen = 0;
    m_lastType = type;
    m_bComplete = false;
    return true;
}

size_t CQELSdkSnapSession::continuePicture(const uint8_t* data, size_t len) {
    QELSnapPicture* target = m_lastType != 0 ? m_small.get() : m_big.get();
    if (target == nullptr) {
        m_bComplete = true;
        return 0;
    }
    const size_t take = std::min<size_t>(target->extlen - target->datalen, len);
    std::memcpy(target->payload.get() + target->datalen, data, take);
    target->datalen += static_cast<uint32_t>(take);
    if (target->datalen == target->extlen) {
        pictureComplete();
    }
    return take;
}

void CQELSdkSnapSession::pictureComplete() {
    m_bComplete = true;
    if (m_lastType == 1) {
        ORLEX_LOG_DEBUG("CQELSdkSnapSession::save small pic");
        report();
    } else {
        ORLEX_LOG_DEBUG("CQELSdkSnapSession::save big pic");
    }
}

void CQELSdkSnapSession::report() {
    using ORLEX::Bytes::loadLE16;
    QELSnapPicturePair pair;
    if (m_big) {
        pair.bigData = m_big->payload.get();
        pair.bigLength = m_big->datalen;
        pair.bigValue4 = loadLE16(m_big->descriptor + 4);
        pair.bigValue2 = loadLE16(m_big->descriptor + 2);
    }
    pair.smallData = m_small->payload.get();
    pair.smallLength = m_small->datalen;
    pair.smallValue4 = loadLE16(m_small->descriptor + 4);
    pair.smallValue2 = loadLE16(m_small->descriptor + 2);
    QELSnapEvent event;
    event.deviceId = m_deviceId;
    CQELSdkManger::Instance()->OnSessionNotify(&pair, &event);
    if (m_receiver) {
        m_receiver(pair, event);
    }
}

void CQELSdkSnapSession::CheckHeatbeat() {
    const int count = m_heartbeats.load();
    const int last = m_lastCount.load();
    if (last == -1 || last != count) {
        m_lastCount.store(count);
        return;
    }
    setState(kLOGIN_NEEDRECONNECT);
    ORLEX_LOG_WARNING("CQELSdkSnapSession::CheckHeatbeat disconnect ,lastcount=" << last);
}
