#include "camclient/CAudioCodecG711Dec.h"

#include <mutex>

#include "bedrock/ByteOrder.h"

namespace {

int16_t g_alaw[256];
int16_t g_ulaw[256];
std::once_flag g_tablesBuilt;

// ITU-T G.711 A-law expansion (even bits inverted, sign bit 1 = positive).
int16_t alawToLinear(uint8_t a) {
    a ^= 0x55;
    int t = (a & 0x0F) << 4;
    const int seg = (a & 0x70) >> 4;
    if (seg == 0) {
        t += 8;
    } else {
        t += 0x108;
        t <<= seg - 1;
    }
    return static_cast<int16_t>((a & 0x80) != 0 ? t : -t);
}

// ITU-T G.711 µ-law expansion (all bits inverted, bias 0x84).
int16_t ulawToLinear(uint8_t u) {
    u = static_cast<uint8_t>(~u);
    int t = ((u & 0x0F) << 3) + 0x84;
    t <<= (u & 0x70) >> 4;
    return static_cast<int16_t>((u & 0x80) != 0 ? 0x84 - t : t - 0x84);
}

void buildTables() {
    for (int i = 0; i < 256; ++i) {
        g_alaw[i] = alawToLinear(static_cast<uint8_t>(i));
        g_ulaw[i] = ulawToLinear(static_cast<uint8_t>(i));
    }
}

}  // namespace

int CAudioCodecG711Dec::init() {
    std::call_once(g_tablesBuilt, buildTables);
    return 0;
}

int CAudioCodecG711Dec::encode(const unsigned char*, int, std::vector<uint8_t>&, int* outputBytes) {
    if (outputBytes != nullptr) {
        *outputBytes = 0;
    }
    return -1;
}

int16_t CAudioCodecG711Dec::expand(int type, uint8_t code) {
    return type == kUlaw ? g_ulaw[code] : g_alaw[code];
}

int CAudioCodecG711Dec::decode(const unsigned char* data, int length, std::vector<uint8_t>& out,
                               int* outputBytes) {
    if (outputBytes != nullptr) {
        *outputBytes = 0;
    }
    if ((m_type != kAlaw && m_type != kUlaw) || data == nullptr || length < 0) {
        return -1;
    }
    init();
    const size_t bytes = static_cast<size_t>(length) * 2;
    if (out.size() < bytes) {
        out.resize(bytes);
    }
    for (int i = 0; i < length; ++i) {
        ORLEX::Bytes::storeLE16(out.data() + 2 * i, static_cast<uint16_t>(expand(m_type, data[i])));
    }
    if (outputBytes != nullptr) {
        *outputBytes = static_cast<int>(bytes);
    }
    return 0;
}
