// The MES client's web-service mode against a test MES server on loopback
// (absolute-form request targets, scripted replies, stalls), and the
// control-state rules of the page's scan boxes.

#include <gtest/gtest.h>

#include <Poco/URI.h>

#include <chrono>
#include <string>
#include <vector>

#include "VerifyTestServer.h"
#include "prodtest/CQelMesSystem.h"

namespace {

using corvalatest::RecordedRequest;
using corvalatest::VerifyTestServer;
using QCHELPER::CQelMesSystem;
using QCHELPER::GetMesSettings;

// The query's name=value pairs in the order sent, decoded.
std::vector<std::pair<std::string, std::string>> QueryPairs(const std::string& rawQuery) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start <= rawQuery.size()) {
        size_t end = rawQuery.find('&', start);
        if (end == std::string::npos) {
            end = rawQuery.size();
        }
        const std::string pair = rawQuery.substr(start, end - start);
        const size_t eq = pair.find('=');
        std::string name;
        std::string value;
        Poco::URI::decode(pair.substr(0, eq), name);
        if (eq != std::string::npos) {
            Poco::URI::decode(pair.substr(eq + 1), value);
        }
        pairs.emplace_back(name, value);
        start = end + 1;
    }
    return pairs;
}

std::string RawQuery(const RecordedRequest& request) {
    const size_t q = request.uri.find('?');
    return q == std::string::npos ? std::string() : request.uri.substr(q + 1);
}

class MesWeb : public ::testing::Test {
protected:
    void SetUp() override {
        GetMesSettings() = QCHELPER::MesSettings{};
        GetMesSettings().serviceAddress = "http://127.0.0.1:" + std::to_string(server.port()) + "/mes";
        GetMesSettings().orderNo = "ORDER1";
        GetMesSettings().webTimeoutMs = 1000;
        QCHELPER::SetMesLastErrorText("");
        QCHELPER::SetMesLastReplyText("");
    }
    void TearDown() override { GetMesSettings() = QCHELPER::MesSettings{}; }

    VerifyTestServer server;
    CQelMesSystem mes;
};

TEST_F(MesWeb, CreateRouteSendsThirteenFieldsInByteOrderAsAbsoluteTarget) {
    server.reply("/mes/createRoute.aspx", 200, R"({"msgId":0,"msgStr":"ok"})");
    QCHELPER::MesRouteRecord r;
    r.pcbSeq = "SN 1&a=b?c";
    r.prodNo = "ORDER1";
    r.stationNo = "ST/1";
    r.result = "PASS";
    r.userNo = "\xE5\xB7\xA5" "01";  // non-ASCII bytes
    r.rmk1 = "100%";
    ASSERT_EQ(mes.createRoute(r), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), R"({"msgId":0,"msgStr":"ok"})");
    const auto requests = server.requests("/mes/createRoute.aspx");
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& q = requests[0];
    EXPECT_EQ(q.method, "GET");
    EXPECT_EQ(q.version, "HTTP/1.0");
    EXPECT_EQ(q.uri.rfind("http://127.0.0.1:" + std::to_string(server.port()) +
                              "/mes/createRoute.aspx?", 0),
              0u)
        << q.uri;
    EXPECT_EQ(q.headers.at("content-type"), "application/json");
    EXPECT_TRUE(q.body.empty());
    const std::string raw = RawQuery(q);
    EXPECT_NE(raw.find("pcbSeq=SN%201%26a%3Db%3Fc"), std::string::npos) << raw;
    EXPECT_NE(raw.find("userNo=%E5%B7%A501"), std::string::npos) << raw;
    EXPECT_NE(raw.find("rmk1=100%25"), std::string::npos) << raw;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"packNo", ""},   {"pcbSeq", r.pcbSeq},  {"prodNo", "ORDER1"}, {"remark", ""},
        {"result", "PASS"}, {"rmk1", "100%"},    {"rmk2", ""},         {"rmk3", ""},
        {"rmk4", ""},     {"stationNo", "ST/1"}, {"testItem", ""},     {"userNo", r.userNo},
        {"weight", "0.0"}};
    EXPECT_EQ(QueryPairs(raw), expected);
}

TEST_F(MesWeb, PathJoiningAndTypeSuffix) {
    struct Case {
        std::string base;  // after host:port
        int type;
        std::string path;  // requested path
    } cases[] = {
        {"/mes", 2, "/mes/checkRoute.aspx"},
        {"/mes", 1, "/mes/checkRoute"},
        {"/mes/", 2, "/mes//checkRoute.aspx"},
        {"", 2, "/checkRoute.aspx"},
        {"", 1, "/checkRoute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " type " + std::to_string(c.type));
        GetMesSettings().serviceAddress = "http://127.0.0.1:" + std::to_string(server.port()) + c.base;
        QCHELPER::SetMesManufacturer(c.type);
        server.reply(c.path, 200, R"({"msgId":"0"})");
        const size_t before = server.requests(c.path).size();
        EXPECT_EQ(mes.checkRoute("U1", "ORDER1", "S1", false), 0);
        EXPECT_EQ(server.requests(c.path).size(), before + 1);
    }
}

TEST_F(MesWeb, RetestOnlyWithTheFlagAndAddressQueryKept) {
    GetMesSettings().serviceAddress += "?site=A";
    server.reply("/mes/checkRoute.aspx", 200, R"({"msgId":0})");
    server.reply("/mes/checkRoute.aspx", 200, R"({"msgId":0})");
    ASSERT_EQ(mes.checkRoute("U1", "P", "S", false), 0);
    ASSERT_EQ(mes.checkRoute("U1", "P", "S", true), 0);
    const auto requests = server.requests("/mes/checkRoute.aspx");
    ASSERT_EQ(requests.size(), 2u);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(QueryPairs(RawQuery(requests[0])),
              (Pairs{{"site", "A"}, {"pcbSeq", "U1"}, {"prodNo", "P"}, {"stationNo", "S"}}));
    EXPECT_EQ(QueryPairs(RawQuery(requests[1])),
              (Pairs{{"site", "A"}, {"pcbSeq", "U1"}, {"prodNo", "P"}, {"retest", "True"},
                     {"stationNo", "S"}}));
}

TEST_F(MesWeb, MsgIdRepliesAndTheirTexts) {
    struct Case {
        const char* body;
        int status;
        int result;
        const char* lastError;  // nullptr: unchanged ("earlier")
        bool replyStored;
    } cases[] = {
        {R"({"msgId":0,"msgStr":"fine"})", 200, 0, nullptr, true},
        {R"({"msgId":"0"})", 200, 0, nullptr, true},
        {R"({"msgId":" 0x"})", 200, 0, nullptr, true},
        {R"({"msgId":1,"msgStr":"route refused"})", 200, -1, "route refused", false},
        {R"({"msgId":"12abc","msgStr":"busy"})", 200, -1, "busy", false},
        {R"({"msgId":1})", 200, -1, nullptr, false},
        {R"({})", 200, -1, "{}", false},
        {R"({"msgId":""})", 200, -1, R"({"msgId":""})", false},
        {"null", 200, -2, "vJson is null null", false},
        {"not json", 200, -1, "invalid JSON reply", false},
        {"[1,2]", 200, -1, "MES reply is not a JSON object", false},
        {R"({"msgId":[1]})", 200, -1, "invalid MES reply", false},
        {"", 500, -1, "HTTPError, HTTPStatus=500", false},
        {"", 404, -1, "HTTPError, HTTPStatus=404", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + std::string(" status ") + std::to_string(c.status));
        QCHELPER::SetMesLastErrorText("earlier");
        QCHELPER::SetMesLastReplyText("old reply");
        server.reply("/mes/updateField.aspx", c.status, c.body);
        EXPECT_EQ(mes.updateField("U1", "wanmac", "AA:BB"), c.result);
        const std::string error = CQelMesSystem::GetLastErrorText();
        if (c.lastError == nullptr) {
            EXPECT_EQ(error, "earlier");
        } else {
            EXPECT_EQ(error.rfind(c.lastError, 0), 0u) << error;
        }
        EXPECT_EQ(CQelMesSystem::GetLastReplyText(), c.replyStored ? c.body : "old reply");
    }
}

TEST_F(MesWeb, ValueRepliesAreTheBareBody) {
    server.reply("/mes/getProdField.aspx", 200, "AA:BB:CC:00:11:22");
    ASSERT_EQ(mes.getProdField("ORDER1", "U1", "wanmac"), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "AA:BB:CC:00:11:22");
    server.reply("/mes/getDuplicateValue.aspx", 200, "");
    ASSERT_EQ(mes.getDuplicateValue("ORDER1", "wanmac", "AA"), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "");
    server.reply("/mes/getProdField.aspx", 503, "down");
    EXPECT_EQ(mes.getProdField("ORDER1", "U1", "seq"), -1);
    EXPECT_EQ(CQelMesSystem::GetLastErrorText(), "HTTPError, HTTPStatus=503");
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "");
}

TEST_F(MesWeb, SnDetailReplies) {
    struct Case {
        const char* body;
        int result;
        QCHELPER::MesUnitRecord expected;  // identity fields after the call
    };
    QCHELPER::MesUnitRecord before;
    before.wanmac = "keep-mac";
    before.lanmac = "keep-cmei";
    QCHELPER::MesUnitRecord partial = before;
    partial.pcbSeq = "UID7";
    partial.seq = "77";
    QCHELPER::MesUnitRecord full;
    full.pcbSeq = "UID8";
    full.wanmac = "M8";
    full.lanmac = "C8";
    full.wifimac = "W8";
    full.seq = "8";
    full.cst1 = "K8";
    const Case cases[] = {
        {R"([{"pcbSeq":"UID7","seq":77}])", 0, partial},
        {R"([{"pcbSeq":"UID8","wanmac":"M8","lanmac":"C8","wifimac":"W8","seq":"8","cst1":"K8"},{"pcbSeq":"X"}])",
         0, full},
        {"[]", -1, before},
        {R"({"pcbSeq":"UID9"})", -1, before},
        {"[5]", -1, before},
        {"null", -2, before},
        {"{broken", -1, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.reply("/mes/getSnDetail.aspx", 200, c.body);
        QCHELPER::MesUnitRecord record = before;
        EXPECT_EQ(mes.getSnDetail(1, record), c.result);
        EXPECT_EQ(record.prodNo, "ORDER1");
        EXPECT_EQ(record.companyNo, "JQP");
        EXPECT_EQ(record.pcbSeq, c.expected.pcbSeq);
        EXPECT_EQ(record.wanmac, c.expected.wanmac);
        EXPECT_EQ(record.lanmac, c.expected.lanmac);
        EXPECT_EQ(record.wifimac, c.expected.wifimac);
        EXPECT_EQ(record.seq, c.expected.seq);
        EXPECT_EQ(record.cst1, c.expected.cst1);
    }
    const auto requests = server.requests("/mes/getSnDetail.aspx");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(QueryPairs(RawQuery(requests[0])),
              (std::vector<std::pair<std::string, std::string>>{
                  {"companyNo", "JQP"}, {"prodNo", "ORDER1"}, {"qty", "1"}}));
}

TEST_F(MesWeb, StalledServerFailsAfterTheTimeOut) {
    GetMesSettings().webTimeoutMs = 300;
    server.stall("/mes/clearRoute.aspx");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mes.clearRoute("U1", "P", "S", "E"), -1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_FALSE(CQelMesSystem::GetLastErrorText().empty());
}

TEST_F(MesWeb, AddressesTypesAndModesThatSendNothing) {
    struct Case {
        std::string address;
        int type;
        int mode;
        bool errorText;  // a text names the failure
    } cases[] = {
        {"http://[bad", 2, 0, true},
        {"not a url", 2, 0, true},
        {"ftp://127.0.0.1/mes", 2, 0, true},
        {"http://127.0.0.1:1/mes", 2, 0, true},  // nothing listens
        {"", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        GetMesSettings().serviceAddress = c.address;
        QCHELPER::SetMesLastErrorText("");
        EXPECT_EQ(mes.checkRoute("U1", "P", "S", false), -1);
        EXPECT_EQ(!CQelMesSystem::GetLastErrorText().empty(), c.errorText);
    }
    // an MES type other than 1 or 2 sends nothing, with an empty error text
    GetMesSettings().mesType = 7;
    QCHELPER::SetMesLastErrorText("earlier");
    EXPECT_EQ(mes.checkRoute("U1", "P", "S", false), -1);
    EXPECT_EQ(CQelMesSystem::GetLastErrorText(), "");
    EXPECT_EQ(QCHELPER::GetMesManufacturerCode(), "");
    // a mode other than 0 or 1 leaves both texts
    GetMesSettings().mesType = 2;
    GetMesSettings().mode = 3;
    QCHELPER::SetMesLastErrorText("earlier");
    EXPECT_EQ(mes.checkRoute("U1", "P", "S", false), -1);
    EXPECT_EQ(CQelMesSystem::GetLastErrorText(), "earlier");
    EXPECT_EQ(mes.GetServiceAddress(), "");
    EXPECT_EQ(mes.GetProductNo(), "");
    EXPECT_TRUE(server.requests().empty());
}

TEST(MesTypes, ManufacturerTakesOnlyOneOrTwo) {
    QCHELPER::SetMesManufacturer(1);
    EXPECT_EQ(QCHELPER::GetMesManufacturerCode(), "JQP");
    QCHELPER::SetMesManufacturer(5);
    EXPECT_EQ(QCHELPER::GetMesManufacturer(), 1);
    QCHELPER::SetMesManufacturer(2);
    EXPECT_EQ(QCHELPER::GetMesManufacturerCode(), "ZLW");
}

TEST(MesEncoding, ReservedAndNonAsciiBytesAreEncoded) {
    EXPECT_EQ(QCHELPER::MesPercentEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(QCHELPER::MesPercentEncode("?#/:;+@&="), "%3F%23%2F%3A%3B%2B%40%26%3D");
    EXPECT_EQ(QCHELPER::MesPercentEncode("%<>{}|\\\"^!*'()$,[]`"),
              "%25%3C%3E%7B%7D%7C%5C%22%5E%21%2A%27%28%29%24%2C%5B%5D%60");
    EXPECT_EQ(QCHELPER::MesPercentEncode(std::string(" \x7F\x01\xFF", 4)), "%20%7F%01%FF");
}

TEST(MesStates, GroupVerdictAndEmptyMap) {
    CQelMesSystem mes;
    EXPECT_FALSE(mes.AllPassed());
    mes.SetGroupState(1010, 1190);  // empty map: FAIL for both
    EXPECT_EQ(mes.GetState(1010), FAIL);
    EXPECT_EQ(mes.GetState(1190), FAIL);
    mes.ResetStates();
    EXPECT_EQ(mes.GetState(1010), IGNORE);
    mes.SetState(1040, true);
    mes.SetState(1010, false);
    mes.SetGroupState(1010, 1190);  // the first id's own FAIL does not count
    EXPECT_EQ(mes.GetState(1010), PASS);
    EXPECT_EQ(mes.GetState(1190), PASS);
    mes.SetState(1043, false);
    mes.SetGroupState(1010, 1190);
    EXPECT_EQ(mes.GetState(1190), FAIL);
    EXPECT_FALSE(mes.AllPassed());
    mes.SetState(1043, true);
    mes.SetGroupState(1058, 1190);  // the second id's earlier FAIL counts
    EXPECT_EQ(mes.GetState(1058), FAIL);
    mes.ShowVerdict(1190);  // no owner: nothing
}

}  // namespace
