#include "wirecore/CMessageAnalyzer.h"

#include <strings.h>

#include <cstring>

namespace ORLEX {
namespace Net {

namespace {

const char kContentLength[] = "Content-Length";
const size_t kContentLengthSize = sizeof(kContentLength) - 1;
const long long kMaxContentLength = 0x7fffffffLL;

bool refuse(unsigned& skip) {
    skip = CIMessageAnalyzer::REFUSED;
    return false;
}

// Decimal text of at most 2147483647, nothing else; -1 when not.
long long plainDecimal(const char* p, size_t n) {
    if (n == 0) {
        return -1;
    }
    long long v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            return -1;
        }
        v = v * 10 + (p[i] - '0');
        if (v > kMaxContentLength) {
            return -1;
        }
    }
    return v;
}

}  // namespace

CIMessageAnalyzer::~CIMessageAnalyzer() = default;

CMessageAnalyzer::~CMessageAnalyzer() = default;

CIMessageAnalyzer* CMessageAnalyzer::newInstance() {
    return this;
}

void CMessageAnalyzer::release() {}

bool CMessageAnalyzer::findHeader(const char* data, unsigned len, unsigned& skip,
                                  unsigned& headerLen, unsigned& bodyLen) {
    return frameText(data, len, skip, headerLen, bodyLen);
}

bool CMessageAnalyzer::frameText(const char* data, unsigned len, unsigned& skip,
                                 unsigned& headerLen, unsigned& bodyLen) {
    if (data == nullptr || len < 4) {
        return false;
    }
    long long contentLength = -1;
    int fields = 0;
    int lineNo = 0;
    bool prevCrlf = false;
    size_t pos = 0;
    for (;;) {
        const void* lfp = memchr(data + pos, '\n', len - pos);
        if (lfp == nullptr) {
            // Incomplete: wait for more, unless the limits are already passed.
            if (len - pos >= MAX_LINE_LENGTH || len >= MAX_HEADER_LENGTH) {
                return refuse(skip);
            }
            return false;
        }
        size_t lf = static_cast<const char*>(lfp) - data;
        size_t lineLen = lf - pos;
        if (lineLen + 1 > MAX_LINE_LENGTH || lf + 1 > MAX_HEADER_LENGTH) {
            return refuse(skip);
        }
        bool crlf = lineLen > 0 && data[lf - 1] == '\r';
        size_t begin = pos;
        size_t end = lf - (crlf ? 1 : 0);
        pos = lf + 1;
        ++lineNo;
        if (begin == end) {
            if (lineNo == 1) {
                // An empty start line: the empty line after it ends the block.
                prevCrlf = crlf;
                continue;
            }
            if (crlf && prevCrlf) {
                skip = 0;
                headerLen = static_cast<unsigned>(lf + 1);
                bodyLen = contentLength < 0 ? 0u : static_cast<unsigned>(contentLength);
                return true;
            }
            // The block ends with a bare line feed: the model would end
            // here, the CR LF CR LF framing elsewhere.
            return refuse(skip);
        }
        prevCrlf = crlf;
        if (lineNo == 1) {
            continue;  // the start line is never a header line
        }
        if (++fields > MAX_HEADER_COUNT) {
            return refuse(skip);
        }
        while (begin < end && data[begin] == ' ') {
            ++begin;
        }
        while (end > begin && data[end - 1] == ' ') {
            --end;
        }
        const void* colon = memchr(data + begin, ':', end - begin);
        if (colon == nullptr) {
            continue;
        }
        size_t nameEnd = static_cast<const char*>(colon) - data;
        if (nameEnd - begin < kContentLengthSize ||
            strncasecmp(data + begin, kContentLength, kContentLengthSize) != 0) {
            continue;
        }
        size_t v = nameEnd + 1;
        while (v < end && data[v] == ' ') {
            ++v;
        }
        long long value = plainDecimal(data + v, end - v);
        if (value < 0 || (contentLength >= 0 && value != contentLength)) {
            return refuse(skip);
        }
        contentLength = value;
    }
}

}  // namespace Net
}  // namespace ORLEX
