#include "wirecore/CIMessageAnalyzer.h"
#include "wirecore/CMessageAnalyzer.h"
#include "wirecore/CMessageReader.h"
#include "wirecore/CRTSPInterleavedAnalyzer.h"

#include <ace/Message_Block.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ORLEX::Net;

namespace {

struct Result {
    std::vector<std::string> messages;
    bool refused = false;
};

void collect(const char* data, int len, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(std::string(data, len));
}

// Feeds the stream to a fresh reader in pieces cut at the given offsets.
Result feed(CIMessageAnalyzer* analyzer, const std::string& stream,
            const std::vector<size_t>& cuts) {
    Result r;
    CMessageReader reader;
    reader.setAnalyzer(analyzer->newInstance());
    reader.setMsgCallback(&collect, &r.messages);
    ACE_Message_Block block(stream.size() + 16);
    size_t from = 0;
    std::vector<size_t> ends(cuts);
    ends.push_back(stream.size());
    for (size_t end : ends) {
        if (end < from) {
            continue;
        }
        memcpy(block.wr_ptr(), stream.data() + from, end - from);
        block.wr_ptr(end - from);
        from = end;
        if (reader.readMessages(block) == -1) {
            r.refused = true;
            EXPECT_EQ(0u, block.length());
            EXPECT_EQ(-1, reader.readMessages(block));
            break;
        }
        // The unread rest always starts at the base.
        EXPECT_EQ(block.base(), block.rd_ptr());
    }
    return r;
}

std::vector<std::string> nonEmpty(const std::vector<std::string>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) {
        if (!s.empty()) {
            out.push_back(s);
        }
    }
    return out;
}

// Checks a stream whole, cut at every byte boundary, and byte by byte.
void expectFraming(CIMessageAnalyzer* analyzer, const std::string& name, const std::string& stream,
                   const std::vector<std::string>& expected, bool refused, bool dropEmpty = false) {
    std::vector<std::vector<size_t>> plans = {{}};
    for (size_t k = 1; k < stream.size(); ++k) {
        plans.push_back({k});
    }
    std::vector<size_t> bytewise;
    for (size_t k = 1; k < stream.size(); ++k) {
        bytewise.push_back(k);
    }
    plans.push_back(bytewise);
    for (const auto& plan : plans) {
        Result r = feed(analyzer, stream, plan);
        std::string where = name + (plan.empty() ? " whole"
                                                 : " cut at " + std::to_string(plan[0]) +
                                                       (plan.size() > 1 ? " bytewise" : ""));
        EXPECT_EQ(refused, r.refused) << where;
        EXPECT_EQ(expected, dropEmpty ? nonEmpty(r.messages) : r.messages) << where;
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

const std::string kGet = "GET /a HTTP/1.1\r\nHost: cam\r\n\r\n";
const std::string kPost = "POST /rpc HTTP/1.1\r\nContent-Length: 5\r\nHost: cam\r\n\r\nhello";
const std::string kSipOk =
    "SIP/2.0 200 OK\r\nVia: SIP/2.0/UDP h\r\ncontent-length:  3\r\nCSeq: 1 INVITE\r\n\r\nv=0";

}  // namespace

TEST(TextFraming, StreamsCutAnywhere) {
    CMessageAnalyzer http;
    struct Case {
        const char* name;
        std::string stream;
        std::vector<std::string> expected;
    } cases[] = {
        {"one request", kGet, {kGet}},
        {"body by Content-Length", kPost, {kPost}},
        {"lower-case length, padded", kSipOk, {kSipOk}},
        {"pipelined", kGet + kPost + kGet + kSipOk, {kGet, kPost, kGet, kSipOk}},
        {"same length twice",
         "PUT / HTTP/1.1\r\nContent-Length: 2\r\ncontent-length: 02\r\n\r\nab",
         {"PUT / HTTP/1.1\r\nContent-Length: 2\r\ncontent-length: 02\r\n\r\nab"}},
        {"length in start line not read",
         "Content-Length: 5\r\n\r\nabcde",
         {"Content-Length: 5\r\n\r\n"}},
        {"empty block", "\r\n\r\n", {"\r\n\r\n"}},
        {"unframed: no empty line", "GET / HTTP/1.1\r\nHost: x\r\n", {}},
        {"unframed: body not complete", kPost.substr(0, kPost.size() - 1), {}},
        {"bare LF inside, CR LF end",
         "GET / HTTP/1.1\nContent-Length: 1\r\n\r\nZ",
         {"GET / HTTP/1.1\nContent-Length: 1\r\n\r\nZ"}},
    };
    for (const Case& c : cases) {
        expectFraming(&http, c.name, c.stream, c.expected, false);
    }
}

TEST(TextFraming, RefusesWhatModelAndFramingCouldReadDifferently) {
    CMessageAnalyzer http;
    std::string manyHeaders = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 101; ++i) {
        manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
    }
    std::string bigHeader = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 70; ++i) {
        bigHeader += "X-" + std::to_string(i) + ": " + std::string(1000, 'v') + "\r\n";
    }
    struct Case {
        const char* name;
        std::string stream;
    } cases[] = {
        {"two different lengths",
         "POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc"},
        {"minus one", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"},
        {"negative", "POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n"},
        {"not a number", "POST / HTTP/1.1\r\nContent-Length: abc\r\n\r\n"},
        {"trailing junk", "POST / HTTP/1.1\r\nContent-Length: 5x\r\n\r\nhello"},
        {"empty value", "POST / HTTP/1.1\r\nContent-Length:\r\n\r\n"},
        {"beyond 31 bits", "POST / HTTP/1.1\r\nContent-Length: 4294967296\r\n\r\n"},
        {"bare LF end", "GET / HTTP/1.1\nHost: a\n\n"},
        {"mixed end", "GET / HTTP/1.1\r\nHost: a\n\r\n"},
        {"101 header lines", manyHeaders + "\r\n"},
        {"overlong line",
         "GET /" + std::string(CMessageAnalyzer::MAX_LINE_LENGTH, 'a') + "\r\n\r\n"},
        {"overlong line, never ended",
         "GET /" + std::string(CMessageAnalyzer::MAX_LINE_LENGTH, 'a')},
        {"overlong header", bigHeader + "\r\n"},
    };
    for (const Case& c : cases) {
        Result whole = feed(&http, c.stream, {});
        EXPECT_TRUE(whole.refused) << c.name;
        EXPECT_TRUE(whole.messages.empty()) << c.name;
    }
    // Cut anywhere, a refused message after a good one still ends the stream.
    expectFraming(&http, "good then refused",
                  kGet + "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
                  {kGet}, true);
    // The limits themselves are allowed.
    std::string hundred = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 100; ++i) {
        hundred += "X-" + std::to_string(i) + ": v\r\n";
    }
    hundred += "\r\n";
    EXPECT_EQ(std::vector<std::string>{hundred}, feed(&http, hundred, {}).messages);
    std::string longest =
        "GET /" + std::string(CMessageAnalyzer::MAX_LINE_LENGTH - 7, 'a') + "\r\n\r\n";
    EXPECT_EQ(std::vector<std::string>{longest}, feed(&http, longest, {}).messages);
}

TEST(TextFraming, FindHeaderEdges) {
    CMessageAnalyzer http;
    struct Case {
        const char* name;
        std::string data;
        bool found;
        unsigned skip, headerLen, bodyLen;
    } cases[] = {
        {"CR LF CR", "\r\n\r", false, 0, 0, 0},
        {"CR LF CR LF", "\r\n\r\n", true, 0, 4, 0},
        {"header and length", "GET / HTTP/1.0\r\nContent-Length: 10\r\n\r\nab", true, 0, 38, 10},
        {"refused", "GET / HTTP/1.0\r\nContent-Length: x\r\n\r\n", false,
         CIMessageAnalyzer::REFUSED, 0, 0},
    };
    for (const Case& c : cases) {
        unsigned skip = 0, hl = 0, bl = 0;
        EXPECT_EQ(c.found, http.findHeader(c.data.data(), c.data.size(), skip, hl, bl)) << c.name;
        EXPECT_EQ(c.skip, skip) << c.name;
        EXPECT_EQ(c.headerLen, hl) << c.name;
        EXPECT_EQ(c.bodyLen, bl) << c.name;
    }
}

namespace {

// Counts findHeader calls of the analyzer it wraps.
class CountingAnalyzer : public CIMessageAnalyzer {
public:
    explicit CountingAnalyzer(CIMessageAnalyzer* inner) : m_inner(inner) {}
    CIMessageAnalyzer* newInstance() override { return this; }
    bool findHeader(const char* d, unsigned len, unsigned& s, unsigned& h, unsigned& b) override {
        ++calls;
        return m_inner->findHeader(d, len, s, h, b);
    }
    void release() override { ++releases; }
    int calls = 0;
    int releases = 0;

private:
    CIMessageAnalyzer* m_inner;
};

// Answers a fixed boundary.
class FixedAnalyzer : public CIMessageAnalyzer {
public:
    FixedAnalyzer(bool found, unsigned skip, unsigned h, unsigned b)
        : m_found(found), m_skip(skip), m_h(h), m_b(b) {}
    CIMessageAnalyzer* newInstance() override { return this; }
    bool findHeader(const char*, unsigned, unsigned& s, unsigned& h, unsigned& b) override {
        s = m_skip;
        h = m_h;
        b = m_b;
        return m_found;
    }
    void release() override {}

private:
    bool m_found;
    unsigned m_skip, m_h, m_b;
};

}  // namespace

TEST(MessageReader, PendingMessageCompletesWithoutAskingAgain) {
    CMessageAnalyzer text;
    CountingAnalyzer counting(&text);
    std::vector<std::string> got;
    {
        CMessageReader reader;
        reader.setAnalyzer(&counting);
        reader.setMsgCallback(&collect, &got);
        std::string head = "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n";
        ACE_Message_Block block(256);
        std::string first = head + "abcd";
        memcpy(block.wr_ptr(), first.data(), first.size());
        block.wr_ptr(first.size());
        EXPECT_EQ(0, reader.readMessages(block));
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(1, counting.calls);
        EXPECT_EQ(first.size(), block.length());
        memcpy(block.wr_ptr(), "efghij", 6);
        block.wr_ptr(6);
        EXPECT_EQ(0, reader.readMessages(block));
        EXPECT_EQ(std::vector<std::string>{head + "abcdefghij"}, got);
        EXPECT_EQ(1, counting.calls);
        EXPECT_EQ(1, reader.messageCount());
        EXPECT_EQ(0u, block.length());
    }
    EXPECT_EQ(1, counting.releases);  // the reader releases its analyzer
}

TEST(MessageReader, RefusesBoundariesThatCannotBe) {
    struct Case {
        const char* name;
        FixedAnalyzer analyzer;
        int result;
    } cases[] = {
        {"empty message in place (would loop)", FixedAnalyzer(true, 0, 0, 0), -1},
        {"skip beyond data", FixedAnalyzer(false, 100, 0, 0), -1},
        {"length wraps 32 bits", FixedAnalyzer(true, 0, 0xFFFFFFF0u, 0x20), -1},
        {"incomplete", FixedAnalyzer(false, 0, 0, 0), 0},
    };
    for (Case& c : cases) {
        CMessageReader reader;
        reader.setAnalyzer(&c.analyzer);
        ACE_Message_Block block(64);
        memcpy(block.wr_ptr(), "0123456789", 10);
        block.wr_ptr(10);
        EXPECT_EQ(c.result, reader.readMessages(block)) << c.name;
    }
}

TEST(RtspFraming, InterleavedFramesAndTextMessages) {
    CRTSPInterleavedAnalyzer rtsp;
    const std::string frame1(
        "$\x00\x00\x04"
        "abcd",
        8);
    const std::string frame2(
        "$\x01\x00\x10"
        "0123456789abcdef",
        20);
    const std::string reply =
        "RTSP/1.0 200 OK\r\nCSeq: 3\r\nContent-Length: 4\r\nSession: 1\r\n\r\nv=0\n";
    const std::string request = "PLAY rtsp://cam/1 RTSP/1.0\r\nCSeq: 4\r\n\r\n";
    const std::string rtcp(
        "$\x03\x00\x02"
        "zz",
        6);  // small last frame
    expectFraming(&rtsp, "frames between messages",
                  request + frame1 + reply + frame2 + frame1 + rtcp,
                  {request, frame1, reply, frame2, frame1, rtcp}, false);
}

TEST(RtspFraming, ResyncAfterGarbage) {
    CRTSPInterleavedAnalyzer rtsp;
    const std::string garbage = "\x7f garbage from an old session";
    const std::string frame(
        "$\x00\x00\x03"
        "rtp",
        7);
    const std::string reply = "RTSP/1.0 200 OK\r\nCSeq: 9\r\n\r\n";
    std::string stream = garbage + frame + reply;
    // Whole: one empty message marks the resync, then the frame and reply.
    CMessageReader reader;
    std::vector<std::string> got;
    reader.setAnalyzer(&rtsp);
    reader.setMsgCallback(&collect, &got);
    ACE_Message_Block block(stream.size());
    memcpy(block.wr_ptr(), stream.data(), stream.size());
    block.wr_ptr(stream.size());
    EXPECT_EQ(0, reader.readMessages(block));
    EXPECT_EQ((std::vector<std::string>{"", frame, reply}), got);
    EXPECT_EQ(1, reader.resyncCount());
    // Cut anywhere: the same messages (where the resync lands may vary).
    expectFraming(&rtsp, "garbage", stream, {frame, reply}, false, true);
    // Text framing refusals hold for RTSP too.
    Result bad = feed(&rtsp, "SETUP rtsp://c RTSP/1.0\r\nContent-Length: -3\r\n\r\n", {});
    EXPECT_TRUE(bad.refused);
}

TEST(RtspFraming, FindHeaderRules) {
    CRTSPInterleavedAnalyzer rtsp;
    struct Case {
        const char* name;
        std::string data;
        bool found;
        unsigned skip, headerLen, bodyLen;
    } cases[] = {
        {"frame length big-endian", std::string("$\x02\x01\x02", 4), true, 0, 4, 258},
        {"short text waits", "OPTIONS * RTSP", false, 0, 0, 0},
        {"garbage, no dollar", "xxxxxxxxxxxxxxxxxxxx", false, 19, 0, 0},
        {"garbage, dollar with big byte", "xxxxxxxxxxxxxxx$A", false, 16, 0, 0},
        {"garbage then frame", std::string("xxxxxxxxxxxxxxxx$\x01\x00\x01q", 21), true, 16, 0, 0},
        {"lower-case method is garbage", "options * RTSP/1.0\r\n\r\n", false, 21, 0, 0},
    };
    for (const Case& c : cases) {
        unsigned skip = 0, hl = 0, bl = 0;
        EXPECT_EQ(c.found, rtsp.findHeader(c.data.data(), c.data.size(), skip, hl, bl)) << c.name;
        EXPECT_EQ(c.skip, skip) << c.name;
        EXPECT_EQ(c.headerLen, hl) << c.name;
        EXPECT_EQ(c.bodyLen, bl) << c.name;
    }
}

TEST(AnalyzerRegistry, BuiltInsAndRegistration) {
    CIMessageAnalyzer* http = GetMessageAnalyzer("HTTP");
    ASSERT_NE(nullptr, http);
    EXPECT_EQ(http, GetMessageAnalyzer("HTTP"));
    ASSERT_NE(nullptr, GetMessageAnalyzer("SIP"));
    EXPECT_NE(http, GetMessageAnalyzer("SIP"));
    EXPECT_NE(nullptr, dynamic_cast<CRTSPInterleavedAnalyzer*>(GetMessageAnalyzer("RTSP")));
    EXPECT_EQ(nullptr, GetMessageAnalyzer("rtsp"));
    EXPECT_EQ(nullptr, GetMessageAnalyzer(nullptr));
    EXPECT_EQ(nullptr, GetMessageAnalyzer("NONE"));

    static CMessageAnalyzer other;
    EXPECT_EQ(-1, registerMsgAnalyzer("HTTP", &other));
    EXPECT_EQ(-1, registerMsgAnalyzer(nullptr, &other));
    EXPECT_EQ(-1, registerMsgAnalyzer("X-TEST", nullptr));
    // An entry whose analyzer hands out nothing may be replaced.
    struct NullAnalyzer : public CMessageAnalyzer {
        CIMessageAnalyzer* newInstance() override { return nullptr; }
    };
    static NullAnalyzer none;
    EXPECT_EQ(0, registerMsgAnalyzer("X-TEST", &none));
    EXPECT_EQ(nullptr, GetMessageAnalyzer("X-TEST"));
    EXPECT_EQ(0, registerMsgAnalyzer("X-TEST", &other));
    EXPECT_EQ(&other, GetMessageAnalyzer("X-TEST"));
}
