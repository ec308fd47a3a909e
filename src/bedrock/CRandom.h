#pragma once

// Cheap per-thread pseudo-random numbers for protocol values that only need
// to differ (RTP sequence starts, SSRCs, cookies). Predictable: CRandom must
// not be used for anything security-relevant (session ids, masking keys,
// nonces, passwords) -- use ORLEX::secureRandomBytes (SecureRandom.h).
// Each object is used by one thread; each thread's generator is seeded once,
// by the first CRandom constructed on it.

#include <cstdint>

#include "bedrock/BedrockExport.h"

class BEDROCK_API CRandom {
public:
    // Seeds the calling thread's generator when it has not been seeded.
    CRandom();
    virtual ~CRandom() = default;

    // Three 15-bit draws combined; bit 0 is always 0.
    uint32_t RandomUInt32();
    // The low 16 bits of RandomUInt32.
    uint16_t RandomUInt16();
    // RandomUInt32 as lower-case hex without leading zeros, in this object's
    // text (overwritten by the next call).
    const char* RandomHexStr();

private:
    int CreateSTLKey();
    int InitSeed();

    char m_text[12];
};
