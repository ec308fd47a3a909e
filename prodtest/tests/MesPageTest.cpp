// The configuration page's MES group opened alone (no devices) against the
// test MES server: the serial-number scan with the UID filter, the route
// check, the identifiers compared with the MES's, the station result and
// the MAC post-back, and the colours of the group.

#include <gtest/gtest.h>

#include <Poco/URI.h>

#include "VerifyPageSupport.h"
#include "prodtest/CQelMesSystem.h"
#include "prodtest/CheckStateBrushes.h"
#include "prodtest/Resource.h"

namespace {

using corvalatest::RecordedRequest;
using corvalatest::VerifyTestServer;
using mfc::CUiDriver;
using QCHELPER::GetMesSettings;

std::string Field(const RecordedRequest& request, const std::string& name) {
    const Poco::URI uri(request.uri);
    for (const auto& [key, value] : uri.getQueryParameters()) {
        if (key == name) {
            return value;
        }
    }
    return "<absent>";
}

QRgb Rgb(int state) {
    const COLORREF c = QCHELPER::CheckStateColour(state);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

class MesPage : public corvalatest::VerifyPageTest {
protected:
    void SetUp() override {
        VerifyPageTest::SetUp();
        GetMesSettings() = QCHELPER::MesSettings{};
        GetMesSettings().mesEnabled = true;
        GetMesSettings().serviceAddress =
            "http://127.0.0.1:" + std::to_string(server.port()) + "/mes";
        GetMesSettings().orderNo = "ORDER1";
        GetMesSettings().stationNo = "ST1";
        GetMesSettings().userNo = "E7";
        GetMesSettings().webTimeoutMs = 2000;
        OpenPage();
        m_page->SetDlgItemText(IDC_UUID, "12345");
        m_page->SetDlgItemText(IDC_MAC, "AA:BB:CC:00:11:22");
        m_page->SetDlgItemText(IDC_CMEI, "CMEI001");
        m_page->SetDlgItemText(IDC_DEVICE_KEY, "KEY001");
    }
    void TearDown() override {
        VerifyPageTest::TearDown();
        GetMesSettings() = QCHELPER::MesSettings{};
    }
    void ScanSerial(const std::string& text) {
        ASSERT_TRUE(m_driver->Type(*m_page, IDC_SERIAL_NUMBER, text));
        ASSERT_TRUE(m_driver->PressKey(*m_page, IDC_SERIAL_NUMBER, VK_RETURN));
        m_driver->PumpUntilIdle();
    }
    void ReplyFields(const char* mac, const char* cmei, const char* key) {
        server.reply("/mes/checkRoute.aspx", 200, R"({"msgId":0})");
        server.reply("/mes/getProdField.aspx", 200, mac);
        server.reply("/mes/getProdField.aspx", 200, cmei);
        server.reply("/mes/getProdField.aspx", 200, key);
        server.reply("/mes/createRoute.aspx", 200, R"({"msgId":0})");
        server.reply("/mes/updateField.aspx", 200, R"({"msgId":0})");
    }
    std::string Text(int id) { return CUiDriver::Text(*m_page, id).str(); }
    int State(int id) { return m_page->ColourRules().StateOf(id); }

    VerifyTestServer server;
};

TEST_F(MesPage, FilteredUidMatchingTheMesPassesAndPostsTheMacBack) {
    ReplyFields("AA:BB:CC:00:11:22", "CMEI001", "KEY001");
    ScanSerial("SN0012345X");
    EXPECT_EQ(Text(IDC_SERIAL_NUMBER), "12345");
    for (int id : {IDC_UUID, IDC_MAC, IDC_CMEI, IDC_DEVICE_KEY, IDC_SERIAL_NUMBER, IDC_MES_VERDICT}) {
        EXPECT_EQ(State(id), PASS) << id;
    }
    EXPECT_EQ(Text(IDC_MES_VERDICT), "PASS");
    EXPECT_TRUE(Boxes().empty());
    const auto check = server.requests("/mes/checkRoute.aspx");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(Field(check[0], "pcbSeq"), "12345");
    EXPECT_EQ(Field(check[0], "retest"), "True");
    const auto fields = server.requests("/mes/getProdField.aspx");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(Field(fields[0], "fieldName"), "wanmac");
    EXPECT_EQ(Field(fields[1], "fieldName"), "lanmac");
    EXPECT_EQ(Field(fields[2], "fieldName"), "cst1");
    const auto route = server.requests("/mes/createRoute.aspx");
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(Field(route[0], "result"), "PASS");
    EXPECT_EQ(Field(route[0], "rmk1"), "AA:BB:CC:00:11:22");
    EXPECT_EQ(Field(route[0], "stationNo"), "ST1");
    EXPECT_EQ(Field(route[0], "userNo"), "E7");
    const auto postBack = server.requests("/mes/updateField.aspx");
    ASSERT_EQ(postBack.size(), 1u);
    EXPECT_EQ(Field(postBack[0], "fieldValue"), "AA:BB:CC:00:11:22");
    ScreenshotOf(*m_page, "corvala_mes_group_pass.png");
    const QImage shot = corvalatest::LoadShot("corvala_mes_group_pass.png");
    EXPECT_GT(corvalatest::ShareOfColour(shot, corvalatest::RectInPage(*m_page, IDC_MES_VERDICT),
                                         Rgb(PASS)),
              0.5);
}

TEST_F(MesPage, AMismatchFailsItsBoxAndReportsFailWithoutPostBack) {
    ReplyFields("AA:BB:CC:00:11:22", "CMEI001", "OTHERKEY");
    ScanSerial("12345");
    EXPECT_EQ(State(IDC_DEVICE_KEY), FAIL);
    EXPECT_EQ(State(IDC_CMEI), PASS);
    EXPECT_EQ(State(IDC_MES_VERDICT), FAIL);
    EXPECT_EQ(Text(IDC_MES_VERDICT), "FAIL");
    const auto route = server.requests("/mes/createRoute.aspx");
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(Field(route[0], "result"), "FAIL");
    EXPECT_EQ(Field(route[0], "rmk1"), "");
    EXPECT_TRUE(server.requests("/mes/updateField.aspx").empty());
    ScreenshotOf(*m_page, "corvala_mes_group_fail.png");
    const QImage shot = corvalatest::LoadShot("corvala_mes_group_fail.png");
    EXPECT_GT(corvalatest::ShareOfColour(shot, corvalatest::RectInPage(*m_page, IDC_MES_VERDICT),
                                         Rgb(FAIL)),
              0.5);
}

TEST_F(MesPage, AnotherUidOrARefusedRouteStopsEarly) {
    ScanSerial("999");  // not the UUID box: nothing asked
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(State(IDC_UUID), IGNORE);
    EXPECT_EQ(State(IDC_SERIAL_NUMBER), FAIL);
    EXPECT_EQ(Text(IDC_MES_VERDICT), "FAIL");

    m_page->SetDlgItemText(IDC_SERIAL_NUMBER, "");
    server.reply("/mes/checkRoute.aspx", 200, R"({"msgId":1,"msgStr":"not at this station"})");
    ScanSerial("12345");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "checkRoute failed! err:not at this station");
    EXPECT_EQ(Boxes()[0].caption, "提示");
    EXPECT_EQ(Boxes()[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(State(IDC_UUID), FAIL);
    EXPECT_EQ(Text(IDC_MES_VERDICT), "FAIL");
    EXPECT_TRUE(server.requests("/mes/createRoute.aspx").empty());

    // leaving the box clears the colours
    ASSERT_TRUE(m_driver->Focus(*m_page, IDC_SERIAL_NUMBER));
    ASSERT_TRUE(m_driver->KillFocus(*m_page, IDC_SERIAL_NUMBER));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(State(IDC_UUID), IGNORE);
}

}  // namespace
