#pragma once

// G.711 decoding: each byte becomes one 16-bit little-endian sample by the
// A-law (type 0) or µ-law (type 1) expansion of ITU-T G.711; the output is
// twice the input. The two tables are process-wide, built by the first init.

#include "camclient/CIStdAudioCodec.h"

class CAMCLIENT_API CAudioCodecG711Dec : public CIStdAudioCodec {
public:
    static constexpr int kAlaw = 0;
    static constexpr int kUlaw = 1;

    explicit CAudioCodecG711Dec(int type) : m_type(type) {}
    ~CAudioCodecG711Dec() override = default;

    int init() override;
    int encode(const unsigned char*, int, std::vector<uint8_t>&, int* outputBytes) override;
    // -1 with 0 bytes for a type other than 0 or 1.
    int decode(const unsigned char* data, int length, std::vector<uint8_t>& out,
               int* outputBytes) override;
    int close() override { return 0; }

    // The table sample of one byte (init must have run).
    static int16_t expand(int type, uint8_t code);

private:
    int m_type;
};
