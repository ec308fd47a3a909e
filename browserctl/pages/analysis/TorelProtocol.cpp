#include "browserctl/pages/analysis/TorelProtocol.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace pages::analysis {

namespace B = ORLEX::Bytes;

namespace {

uint8_t XorOf(const uint8_t* p, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) {
        x ^= p[i];
    }
    return x;
}

void PutHeader(TorelBytes& out, std::string_view magic, uint32_t sequence, uint16_t code,
               uint32_t length) {
    out.insert(out.end(), magic.begin(), magic.end());
    uint8_t fields[10];
    B::storeLE32(fields, sequence);
    B::storeLE16(fields + 4, code);
    B::storeLE32(fields + 6, length);
    out.insert(out.end(), fields, fields + sizeof fields);
}

}  // namespace

TorelBytes BuildTorelFrameBytes(uint32_t sequence, uint16_t code, const TorelBytes& body) {
    TorelBytes out;
    out.reserve(kTorelFrameHeader + body.size() + 1);
    PutHeader(out, kTorelFrameMagic, sequence, code, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(XorOf(out.data(), out.size()));
    return out;
}

TorelBytes BuildTorelReplyBytes(uint32_t sequence, uint16_t code, const TorelBytes& body,
                                uint8_t status) {
    TorelBytes out;
    out.reserve(kTorelFrameHeader + body.size() + 2);
    PutHeader(out, kTorelReplyMagic, sequence, code, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    const uint8_t check = XorOf(out.data(), out.size());
    out.push_back(status);
    out.push_back(check);
    return out;
}

TorelBytes BuildFragment(std::string_view magic, uint32_t id, uint16_t count, uint16_t index,
                         const uint8_t* data, size_t size) {
    TorelBytes out;
    out.reserve(kTorelFragmentHeader + size);
    out.insert(out.end(), magic.begin(), magic.end());
    uint8_t fields[8];
    B::storeLE32(fields, id);
    B::storeLE16(fields + 4, count);
    B::storeLE16(fields + 6, index);
    out.insert(out.end(), fields, fields + sizeof fields);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    return out;
}

std::vector<TorelBytes> FragmentMessage(const TorelBytes& message, uint32_t id,
                                        size_t fragmentData) {
    std::vector<TorelBytes> fragments;
    if (message.empty() || fragmentData == 0) {
        return fragments;
    }
    const size_t count = (message.size() + fragmentData - 1) / fragmentData;
    if (count > UINT16_MAX) {
        return fragments;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = i * fragmentData;
        const size_t size = std::min(fragmentData, message.size() - offset);
        fragments.push_back(BuildFragment(kTorelControlFragmentMagic, id,
                                          static_cast<uint16_t>(count),
                                          static_cast<uint16_t>(i + 1), message.data() + offset,
                                          size));
    }
    return fragments;
}

std::optional<TorelFragmentView> ParseFragment(const uint8_t* datagram, size_t size,
                                               std::string_view magic, uint32_t expectedId) {
    if (size < kTorelFragmentHeader || magic.size() != 8 ||
        std::memcmp(datagram, magic.data(), 8) != 0 || B::loadLE32(datagram + 8) != expectedId) {
        return std::nullopt;
    }
    TorelFragmentView view;
    view.count = B::loadLE16(datagram + 12);
    view.index = B::loadLE16(datagram + 14);
    view.data.assign(datagram + kTorelFragmentHeader, datagram + size);
    return view;
}

std::optional<TorelReply> ParseTorelReply(const uint8_t* reply, size_t size) {
    // The scan stops at the first zero byte: a reply led by one is ignored.
    const size_t m = kTorelReplyMagic.size();
    size_t start = SIZE_MAX;
    for (size_t i = 0; i < size && reply[i] != 0; ++i) {
        if (size - i >= m && std::memcmp(reply + i, kTorelReplyMagic.data(), m) == 0) {
            start = i;
            break;
        }
    }
    if (start == SIZE_MAX) {
        return std::nullopt;
    }
    const uint8_t* f = reply + start;
    const size_t remaining = size - start;
    if (remaining < kTorelFrameHeader) {
        return std::nullopt;
    }
    const uint32_t length = B::loadLE32(f + 12);
    if (remaining < kTorelFrameHeader + 2 || length < 2 ||
        remaining - kTorelFrameHeader - 2 < length) {
        return std::nullopt;
    }
    const uint8_t status = f[kTorelFrameHeader + length];
    if (status != 0x00 && status != '0') {
        return std::nullopt;
    }
    if (XorOf(f, kTorelFrameHeader + length) != f[kTorelFrameHeader + length + 1]) {
        return std::nullopt;
    }
    TorelReply out;
    out.sequence = B::loadLE32(f + 6);
    out.code = B::loadLE16(f + 10);
    out.status = status;
    out.body.assign(f + kTorelFrameHeader, f + kTorelFrameHeader + length);
    return out;
}

std::optional<TorelRequest> ParseTorelRequest(const uint8_t* frame, size_t size) {
    if (size < kTorelFrameHeader + 1 ||
        std::memcmp(frame, kTorelFrameMagic.data(), kTorelFrameMagic.size()) != 0) {
        return std::nullopt;
    }
    const uint32_t length = B::loadLE32(frame + 12);
    if (size - kTorelFrameHeader - 1 < length) {
        return std::nullopt;
    }
    if (XorOf(frame, kTorelFrameHeader + length) != frame[kTorelFrameHeader + length]) {
        return std::nullopt;
    }
    TorelRequest out;
    out.sequence = B::loadLE32(frame + 6);
    out.code = B::loadLE16(frame + 10);
    out.body.assign(frame + kTorelFrameHeader, frame + kTorelFrameHeader + length);
    return out;
}

}  // namespace pages::analysis
