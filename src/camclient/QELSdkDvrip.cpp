#include "camclient/QELSdkDvrip.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace QELSDK {

namespace {

DvripHeader header(uint8_t command) {
    DvripHeader h{};
    h[0] = command;
    return h;
}

// Copies at most 8 bytes of text into the field at offset (zero-padded).
void putText8(DvripHeader& h, size_t offset, const std::string& text) {
    std::memcpy(h.data() + offset, text.data(), std::min<size_t>(text.size(), 8));
}

}  // namespace

DvripHeader makeLoginRequest(const std::string& user, const std::string& password) {
    DvripHeader h = header(kDvripLogin);
    h[1] = 0;
    h[2] = 1;
    h[3] = 0x58;
    putText8(h, 8, user);
    if (!password.empty()) {
        putText8(h, 16, password);
        for (size_t i = 16; i < 22; ++i) {
            h[i] = static_cast<uint8_t>(~h[i]);
        }
    }
    return h;
}

DvripHeader makeKeepAlive() {
    DvripHeader h = header(kDvripKeepAlive);
    h[8] = 1;
    return h;
}

DvripHeader makeSnapConnect(uint32_t token) {
    DvripHeader h = header(kDvripSnapConnect);
    ORLEX::Bytes::storeLE32(h.data() + 8, token);
    return h;
}

DvripHeader makeAlarmSubscription(bool subscribe) {
    DvripHeader h = header(kDvripAlarmSubscribe);
    h[8] = subscribe ? 1 : 0;
    return h;
}

DvripHeader makeMediaConnect(uint32_t token, int channel) {
    DvripHeader h = header(kDvripMediaConnect);
    ORLEX::Bytes::storeLE32(h.data() + 8, token);
    h[12] = static_cast<uint8_t>(channel);
    return h;
}

DvripHeader makeTalkConnect(uint32_t token) {
    DvripHeader h = header(kDvripTalkConnect);
    ORLEX::Bytes::storeLE32(h.data() + 8, token);
    return h;
}

uint32_t dvripExtLen(const uint8_t* header) {
    return ORLEX::Bytes::loadLE32(header + kDvripExtLenOffset);
}

bool parseLoginReply(const uint8_t* header, LoginReply& out) {
    if (header[0] != kDvripLoginReply) {
        return false;
    }
    out.result = header[8];
    out.token = ORLEX::Bytes::loadLE32(header + 16);
    return true;
}

int drainMessages(CQELSdkGrowBuffer& buf, int mark, const DvripMessageFn& fn) {
    size_t pos = 0;
    int result = kDrainWaiting;
    while (buf.used() - pos >= kDvripHeaderSize) {
        const uint8_t* h = buf.data() + pos;
        if (mark != kAnyMark && h[0] != mark) {
            result = kDrainBadMark;
            break;
        }
        const size_t ext = dvripExtLen(h);
        if (ext > kMaxDvripMessage - kDvripHeaderSize) {
            result = kDrainTooLong;
            break;
        }
        if (buf.used() - pos < kDvripHeaderSize + ext) {
            break;  // the payload is still arriving
        }
        fn(h, h + kDvripHeaderSize, static_cast<uint32_t>(ext));
        pos += kDvripHeaderSize + ext;
    }
    if (result != kDrainWaiting) {
        buf.clear();
    } else {
        buf.consume(pos);
    }
    return result;
}

}  // namespace QELSDK
