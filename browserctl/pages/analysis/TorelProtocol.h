#pragma once

// The analysis module's command protocol, as pure code: command frames
// ("QRZ418", sequence, code, length, body, XOR check byte), the fragment layer
// ("TORELSGN" datagrams of at most 1024 bytes) and the reply parser
// ("qrz418" frames with a status byte that the check byte does not cover).
// All integers are little-endian. The body codecs are in TorelCodecs.h, the
// UDP exchange in TorelTransport.h. No state beyond what the caller passes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace pages::analysis {

using TorelBytes = std::vector<uint8_t>;

constexpr std::string_view kTorelFrameMagic = "QRZ418";
constexpr std::string_view kTorelReplyMagic = "qrz418";
constexpr std::string_view kTorelControlFragmentMagic = "TORELSGN";
constexpr std::string_view kTorelModuleFragmentMagic = "torelsgn";
constexpr std::string_view kTorelContinue = "CONTINUE";
constexpr size_t kTorelFrameHeader = 16;
constexpr size_t kTorelFragmentHeader = 16;
constexpr size_t kTorelFragmentData = 1008;
constexpr size_t kTorelDatagramMax = 1024;

// One command frame: magic, seq, code, body length L, body, XOR of the 16 + L
// bytes before it.
KQ410_API TorelBytes BuildTorelFrameBytes(uint32_t sequence, uint16_t code, const TorelBytes& body);

// The fragments of message, each "TORELSGN", id, count, index (from 1) and up
// to fragmentData bytes; empty for an empty message or one of more than
// 65535 fragments.
KQ410_API std::vector<TorelBytes> FragmentMessage(const TorelBytes& message, uint32_t id,
                                        size_t fragmentData = kTorelFragmentData);

// One fragment datagram (the module's answers use the lower-case magic).
KQ410_API TorelBytes BuildFragment(std::string_view magic, uint32_t id, uint16_t count, uint16_t index,
                         const uint8_t* data, size_t size);

struct TorelFragmentView {
    uint16_t count = 0;
    uint16_t index = 0;
    TorelBytes data;
};
// Checks an answer: at least 16 bytes, the magic exactly, the expected id.
KQ410_API std::optional<TorelFragmentView> ParseFragment(const uint8_t* datagram, size_t size,
                                               std::string_view magic, uint32_t expectedId);

struct TorelReply {
    uint16_t code = 0;
    uint32_t sequence = 0;
    uint8_t status = 0;
    TorelBytes body;
};
// Finds the first "qrz418" before any zero byte and checks length, status
// (0x00 or '0'), check byte and L >= 2; nothing when any check fails.
KQ410_API std::optional<TorelReply> ParseTorelReply(const uint8_t* reply, size_t size);
inline std::optional<TorelReply> ParseTorelReply(const TorelBytes& reply) {
    return ParseTorelReply(reply.data(), reply.size());
}

// A reply frame as the module sends it (devsim and tests).
KQ410_API TorelBytes BuildTorelReplyBytes(uint32_t sequence, uint16_t code, const TorelBytes& body,
                                uint8_t status = '0');

// The request frame as the module receives it: "QRZ418" at offset 0, the
// length within the bytes, the check byte right. Nothing otherwise.
struct TorelRequest {
    uint32_t sequence = 0;
    uint16_t code = 0;
    TorelBytes body;
};
KQ410_API std::optional<TorelRequest> ParseTorelRequest(const uint8_t* frame, size_t size);

}  // namespace pages::analysis
