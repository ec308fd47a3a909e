#include "browserctl/pages/decoder/DecoderAbility.h"

#include <algorithm>

#include "bedrock/ByteOrder.h"

namespace pages::decoder {

DecoderAbility ParseDecoderAbility(bool answered, const uint8_t* bytes, size_t size) {
    DecoderAbility a;
    a.answered = answered;
    if (!answered || bytes == nullptr) {
        return a;
    }
    uint16_t value = 0;
    if (ORLEX::Bytes::loadLE16(bytes, size, 0, value)) {
        a.decodeChannels = value;
    }
    if (ORLEX::Bytes::loadLE16(bytes, size, 2, value)) {
        a.kinds = value;
    }
    a.layout = size > 8 ? bytes[8] : 0;
    if (ORLEX::Bytes::loadLE16(bytes, size, 10, value)) {
        a.remoteRows = std::min<int>(value, 32);
    }
    return a;
}

}  // namespace pages::decoder
