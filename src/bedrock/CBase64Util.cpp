#include "bedrock/CBase64Util.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include <Poco/Base64Decoder.h>
#include <Poco/Base64Encoder.h>
#include <Poco/Exception.h>

namespace ORLEX {

namespace {

// Decodes text up to its first zero byte; stops quietly at the first
// character outside the alphabet.
std::string decodeText(const char* text, size_t n) {
    std::istringstream in(std::string(text, n));
    Poco::Base64Decoder decoder(in);
    std::string out;
    out.reserve(n / 4 * 3 + 3);
    // Byte by byte: a bad character then ends the input without losing the
    // bytes of the block read before it (the stream turns it into badbit).
    char c = 0;
    try {
        while (decoder.get(c)) {
            out += c;
        }
    } catch (const Poco::Exception&) {
        // what was decoded before the bad character stays
    }
    return out;
}

int decodeInto(const char* text, size_t n, CDataBuffer& out) {
    if (out.capacity() < n) {
        out.resize(static_cast<unsigned>(n));  // fails quietly for foreign memory
    }
    const std::string bytes = decodeText(text, n);
    const unsigned fit = static_cast<unsigned>(std::min<size_t>(bytes.size(), out.space()));
    out.write(reinterpret_cast<const unsigned char*>(bytes.data()), fit);
    return static_cast<int>(out.length());
}

}  // namespace

int CBase64Util::encode(const char* data, int n, CData& out) {
    std::ostringstream os;
    {
        Poco::Base64Encoder encoder(os);
        if (data != nullptr && n > 0) {
            encoder.write(data, n);
        }
        encoder.close();
    }
    out = CData(os.str());
    return 0;
}

CData CBase64Util::encode(const char* data, int n) {
    CData out;
    encode(data, n, out);
    return out;
}

int CBase64Util::decode(const char* text, CDataBuffer& out) {
    if (text == nullptr) {
        return -1;
    }
    return decodeInto(text, std::strlen(text), out);
}

int CBase64Util::decode(const CData& text, CDataBuffer& out) {
    return decodeInto(text.c_str(), std::strlen(text.c_str()), out);
}

int CBase64Util::decode(const std::string& text, CDataBuffer& out) {
    return decodeInto(text.c_str(), std::strlen(text.c_str()), out);
}

CData CBase64Util::decode(const char* text) {
    if (text == nullptr) {
        return CData();
    }
    const std::string bytes = decodeText(text, std::strlen(text));
    return CData(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace ORLEX
