#include "wirecore/CRTSPInterleavedAnalyzer.h"

#include "bedrock/ByteOrder.h"

#include <cstring>

namespace ORLEX {
namespace Net {

bool CRTSPInterleavedAnalyzer::findHeader(const char* data, unsigned len, unsigned& skip,
                                          unsigned& headerLen, unsigned& bodyLen) {
    if (data == nullptr) {
        return false;
    }
    // An interleaved frame needs only its 4 header bytes to be sized; a small
    // last frame (RTCP) must not wait for bytes that may never come.
    if (len >= 4 && data[0] == '$') {
        skip = 0;
        headerLen = 4;
        bodyLen = ORLEX::Bytes::loadBE16(data + 2);
        return true;
    }
    if (len < 15) {
        return false;
    }
    static const char* const kStarts[] = {"RTSP",   "OPTIONS",       "DESCRIBE",      "SETUP",
                                          "PLAY",   "PAUSE",         "TEARDOWN",      "ANNOUNCE",
                                          "RECORD", "GET_PARAMETER", "SET_PARAMETER", "MESSAGE"};
    for (const char* start : kStarts) {
        if (strncmp(data, start, strlen(start)) == 0) {
            return frameText(data, len, skip, headerLen, bodyLen);
        }
    }
    for (unsigned i = skip; i + 1 < len; ++i) {
        if (data[i] == '$' && static_cast<signed char>(data[i + 1]) < 10) {
            skip = i;
            headerLen = 0;
            bodyLen = 0;
            return true;
        }
    }
    skip = len - 1;
    return false;
}

}  // namespace Net
}  // namespace ORLEX
