#include "bedrock/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace ORLEX {

namespace {

std::mutex& codePageMutex() {
    static std::mutex m;
    return m;
}

std::string& codePageName() {
    static std::string name = "GBK";
    return name;
}

// Length of the UTF-8 sequence at p (1..4), or 0 when it is malformed.
size_t utf8SequenceLength(const unsigned char* p, size_t n) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) {
            lo = 0xA0;  // overlong
        } else if (c == 0xED) {
            hi = 0x9F;  // surrogates
        }
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) {
            lo = 0x90;
        } else if (c == 0xF4) {
            hi = 0x8F;  // above U+10FFFF
        }
    } else {
        return 0;
    }
    if (n < len || p[1] < lo || p[1] > hi) {
        return 0;
    }
    for (size_t i = 2; i < len; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) {
            return 0;
        }
    }
    return len;
}

// Converts with iconv; an input sequence that cannot be converted is
// replaced by '?' and skipped (`skipOf` gives how many bytes to skip).
template <typename SkipFn>
std::string convert(const std::string& in, const std::string& to, const std::string& from,
                    SkipFn skipOf) {
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return in;
    }
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char chunk[1024];
    while (srcLeft > 0) {
        char* dst = chunk;
        size_t dstLeft = sizeof(chunk);
        const size_t rc = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk, sizeof(chunk) - dstLeft);
        if (rc != static_cast<size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ (not convertible) or EINVAL (cut short at the end).
        const size_t skip = skipOf(reinterpret_cast<const unsigned char*>(src), srcLeft);
        out.push_back('?');
        src += skip;
        srcLeft -= skip;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = chunk;
    size_t dstLeft = sizeof(chunk);
    ::iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(chunk, sizeof(chunk) - dstLeft);
    ::iconv_close(cd);
    return out;
}

}  // namespace

std::string ansiCodePage() {
    std::lock_guard<std::mutex> lock(codePageMutex());
    return codePageName();
}

bool setAnsiCodePage(const std::string& name) {
    for (const auto& pair :
         {std::make_pair(name, std::string("UTF-8")), std::make_pair(std::string("UTF-8"), name)}) {
        iconv_t cd = ::iconv_open(pair.first.c_str(), pair.second.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            return false;
        }
        ::iconv_close(cd);
    }
    std::lock_guard<std::mutex> lock(codePageMutex());
    codePageName() = name;
    return true;
}

std::string toAnsi(const std::string& utf8) {
    // A malformed or unconvertible UTF-8 sequence is skipped as a whole.
    return convert(utf8, ansiCodePage(), "UTF-8", [](const unsigned char* p, size_t n) {
        size_t len = utf8SequenceLength(p, n);
        if (len == 0) {
            // One '?' for a malformed lead byte and the continuation bytes
            // that follow it.
            len = 1;
            while (len < n && len < 4 && (p[len] & 0xC0) == 0x80) {
                ++len;
            }
        }
        return len;
    });
}

std::string fromAnsi(const std::string& ansi) {
    return convert(ansi, "UTF-8", ansiCodePage(),
                   [](const unsigned char*, size_t) { return size_t{1}; });
}

bool isValidUtf8(const char* p, size_t n) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    while (i < n) {
        const size_t len = utf8SequenceLength(u + i, n - i);
        if (len == 0) {
            return false;
        }
        i += len;
    }
    return true;
}

bool isValidUtf8(const std::string& s) {
    return isValidUtf8(s.data(), s.size());
}

std::string toUtf8Auto(const std::string& text) {
    return isValidUtf8(text) ? text : fromAnsi(text);
}

}  // namespace ORLEX
