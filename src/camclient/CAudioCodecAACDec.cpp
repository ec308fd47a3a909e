#include "camclient/CAudioCodecAACDec.h"

#include <neaacdec.h>

#include <cstring>

CAudioCodecAACDec::~CAudioCodecAACDec() {
    close();
}

int CAudioCodecAACDec::init() {
    close();
    m_decoder = NeAACDecOpen();
    if (m_decoder == nullptr) {
        return -1;
    }
    NeAACDecConfigurationPtr config = NeAACDecGetCurrentConfiguration(m_decoder);
    NeAACDecSetConfiguration(m_decoder, config);
    return 0;
}

int CAudioCodecAACDec::encode(const unsigned char*, int, std::vector<uint8_t>&, int* outputBytes) {
    if (outputBytes != nullptr) {
        *outputBytes = 0;
    }
    return -1;
}

int CAudioCodecAACDec::decode(const unsigned char* data, int length, std::vector<uint8_t>& out,
                              int* outputBytes) {
    if (outputBytes != nullptr) {
        *outputBytes = 0;
    }
    if (m_decoder == nullptr || data == nullptr || length <= 0) {
        return -1;
    }
    // FAAD2 takes non-const buffers but does not write them.
    auto* in = const_cast<unsigned char*>(data);
    if (!m_initialised) {
        unsigned long rate = 0;
        unsigned char channels = 0;
        if (NeAACDecInit(m_decoder, in, static_cast<unsigned long>(length), &rate, &channels) < 0) {
            return -1;
        }
        m_initialised = true;
    }
    NeAACDecFrameInfo info;
    std::memset(&info, 0, sizeof info);
    void* samples = NeAACDecDecode(m_decoder, &info, in, static_cast<unsigned long>(length));
    if (info.error != 0) {
        return -1;
    }
    if (samples != nullptr && info.samples > 0) {
        const size_t bytes = static_cast<size_t>(info.samples) * 2;
        if (out.size() < bytes) {
            out.resize(bytes);
        }
        std::memcpy(out.data(), samples, bytes);
        if (outputBytes != nullptr) {
            *outputBytes = static_cast<int>(bytes);
        }
    }
    return 0;
}

int CAudioCodecAACDec::close() {
    if (m_decoder != nullptr) {
        NeAACDecClose(m_decoder);
        m_decoder = nullptr;
    }
    m_initialised = false;
    return 0;
}
