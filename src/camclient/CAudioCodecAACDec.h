#pragma once

// AAC decoding through FAAD2 (16-bit output). The decoder is initialised
// from the first frame it is given.

#include "camclient/CIStdAudioCodec.h"

class CAMCLIENT_API CAudioCodecAACDec : public CIStdAudioCodec {
public:
    CAudioCodecAACDec() = default;
    ~CAudioCodecAACDec() override;
    CAudioCodecAACDec(const CAudioCodecAACDec&) = delete;
    CAudioCodecAACDec& operator=(const CAudioCodecAACDec&) = delete;

    // Opens the FAAD2 decoder and sets its configuration back unchanged; 0, or -1.
    int init() override;
    int encode(const unsigned char*, int, std::vector<uint8_t>&, int* outputBytes) override;
    // Output bytes = samples x 2; -1 when FAAD2 reports an error (or the
    // first frame cannot initialise it).
    int decode(const unsigned char* data, int length, std::vector<uint8_t>& out,
               int* outputBytes) override;
    int close() override;

private:
    void* m_decoder = nullptr;  // NeAACDecHandle
    bool m_initialised = false;
};
