#pragma once

// The talk session's audio decoders. decode() writes 16-bit samples into
// `out`, which it grows to what the frame needs (never a fixed buffer), and
// sets *outputBytes; results 0, or -1 with 0 output bytes. One thread at a time.

#include <cstdint>
#include <vector>

#include "camclient/CamclientExport.h"

class CAMCLIENT_API CIStdAudioCodec {
public:
    virtual int init() = 0;
    // Encoding: neither decoder does it (-1).
    virtual int encode(const unsigned char* data, int length, std::vector<uint8_t>& out,
                       int* outputBytes) = 0;
    virtual int decode(const unsigned char* data, int length, std::vector<uint8_t>& out,
                       int* outputBytes) = 0;
    virtual int close() = 0;
    virtual ~CIStdAudioCodec() = default;
};
