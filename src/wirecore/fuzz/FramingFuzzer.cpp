// Byte streams through the HTTP/SIP and RTSP analyzers and the reader (cut
// where the first byte says), every delivered message through the header
// model, and the raw input through the model for each protocol. Checks that
// framing and model agree on the header length and the body length of every
// text message the model accepts.
#include "wirecore/CMessageAnalyzer.h"
#include "wirecore/CMessageHeader.h"
#include "wirecore/CMessageReader.h"
#include "wirecore/CRTSPInterleavedAnalyzer.h"

#include <ace/Message_Block.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ORLEX::Net;

namespace {

void collect(const char* data, int len, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(std::string(data, len));
}

void checkAgreement(const std::string& msg) {
    if (msg.empty() || msg[0] == '\r' || msg[0] == '\n') {
        return;  // an empty start line: the model stops at once by design
    }
    unsigned skip = 0, headerLen = 0, bodyLen = 0;
    if (!CMessageAnalyzer::frameText(msg.data(), msg.size(), skip, headerLen, bodyLen)) {
        return;
    }
    for (const char* protocol : {"HTTP", "RTSP", "SIP"}) {
        CMessageHeader m;
        m.enableProtocol(protocol);
        int n = m.Decode(msg.data(), msg.size());
        if (n < 0) {
            continue;
        }
        if (static_cast<unsigned>(n) != headerLen ||
            static_cast<unsigned>(m.GetContentLength()) != bodyLen) {
            abort();
        }
        m.Encode();
        m.GetMethod();
        m.GetStateCode();
        m.GetReason();
        m.GetTo();
        m.GetParam("To", "tag");
        m.RemoveVia();
    }
}

void runReader(CIMessageAnalyzer* analyzer, const uint8_t* data, size_t size, size_t step,
               bool text) {
    std::vector<std::string> messages;
    CMessageReader reader;
    reader.setAnalyzer(analyzer);
    reader.setMsgCallback(&collect, &messages);
    ACE_Message_Block block(size + 1);
    size_t pos = 0;
    while (pos < size) {
        size_t n = std::min(step, size - pos);
        memcpy(block.wr_ptr(), data + pos, n);
        block.wr_ptr(n);
        pos += n;
        if (reader.readMessages(block) != 0) {
            break;
        }
        if (block.length() > size) {
            abort();
        }
    }
    for (const std::string& m : messages) {
        if (text) {
            checkAgreement(m);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    size_t step = (data[0] % 16) + 1;
    if (data[0] >= 0xF0) {
        step = size;  // all at once
    }
    ++data;
    --size;
    CMessageAnalyzer text;
    CRTSPInterleavedAnalyzer rtsp;
    runReader(&text, data, size, step, true);
    runReader(&rtsp, data, size, step, false);
    for (const char* protocol : {"HTTP", "RTSP", "SIP"}) {
        CMessageHeader m;
        m.enableProtocol(protocol);
        if (m.Decode(reinterpret_cast<const char*>(data), size) > static_cast<int>(size)) {
            abort();
        }
        m.Encode();
    }
    return 0;
}
