// The configuration page's MES group opened alone (no devices) against the
// test MES server: the serial-number scan with the UID filter, the route
// check, the identifiers compared with the MES's, the station result and
// the MAC post-back, and the colours of the group.

#include <gtest/gtest.h>

#include <Poco/URI.h>

#include "VerifyPageSupport.h"
#include "WorkbookSupport.h"
#include "prodtest/CQelMesSystem.h"
#include "prodtest/CheckStateBrushes.h"
#include "prodtest/CSilentCommands.h"
#include "prodtest/ControlStates.h"
#include "prodtest/Resource.h"
#include "prodtest/SettingsLock.h"
#include "testing/Files.h"
#include "testing/PathStub.h"
#include "testing/PdfPages.h"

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

TEST_F(MesPage, WriteCodeStopsOnAMacHeldByAnotherUnitWithBothMessages) {
    server.reply("/mes/getDuplicateValue.aspx", 200, "UID-OTHER");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_WRITE_CODE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Mac重复，对应的设备UUID：UID-OTHER");
    EXPECT_EQ(Boxes()[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(GetControlState(IDC_MES_STATUS), FAIL);
    EXPECT_EQ(Text(IDC_MES_STATUS), "MAC信息已被使用!");
    EXPECT_EQ(Field(server.requests("/mes/getDuplicateValue.aspx")[0], "fieldValue"),
              "AA:BB:CC:00:11:22");
    EXPECT_TRUE(server.requests("/mes/getSnDetail.aspx").empty());
}

TEST_F(MesPage, WriteCodeStopsOnMissingOrPartialUnitInformation) {
    struct Case {
        const char* reply;
        const char* status;
    } cases[] = {{"[]", "获取MES系统设备信息失败!"},
                 {R"([{"pcbSeq":"UID8"}])", "MES系统返回部分设备信息为空!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        m_driver->Prompter().Clear();
        server.reply("/mes/getDuplicateValue.aspx", 200, "");
        server.reply("/mes/getSnDetail.aspx", 200, c.reply);
        ASSERT_TRUE(m_driver->Click(*m_page, IDC_WRITE_CODE));
        m_driver->PumpUntilIdle();
        EXPECT_EQ(Text(IDC_MES_STATUS), c.status);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].style & MB_ICONMASK, MB_ICONWARNING);
        EXPECT_EQ(Text(IDC_UUID), "12345");
    }
    GetMesSettings().serviceAddress.clear();
    m_driver->Prompter().Clear();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_WRITE_CODE));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "MES系统没有配置URL");
}

TEST_F(MesPage, WriteCodeFillsTheBoxesAndStopsWhenTheKeyCannotBeWritten) {
    server.reply("/mes/getDuplicateValue.aspx", 200, "");
    server.reply("/mes/getSnDetail.aspx", 200,
                 R"([{"pcbSeq":"UID8","lanmac":"C8","cst1":"K8","seq":"8"}])");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_WRITE_CODE));  // no device selected
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Text(IDC_UUID), "UID8");
    EXPECT_EQ(Text(IDC_CMEI), "C8");
    EXPECT_EQ(Text(IDC_DEVICE_KEY), "K8");
    EXPECT_EQ(Text(IDC_MAC), "AA:BB:CC:00:11:22");  // the MES gave none: the box's stays
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().caption, "SetDevKey");
    EXPECT_EQ(Boxes().back().text, "设置设备密钥失败");
    EXPECT_TRUE(server.requests("/mes/updateProdField.aspx").empty());
    EXPECT_TRUE(server.requests("/mes/createRoute.aspx").empty());
    EXPECT_EQ(g_SettingsPass, 0);
}

TEST_F(MesPage, PrintByHandAsksForThePasswordAndAMarkedPrintDoesNot) {
    m_driver->ExpectModal(IDD_AUTHENTICATION, [](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_PRINT));
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(Boxes().empty());
    // the write-code path: marked, so no prompt; no template chosen: its box
    m_driver->Prompter().Answer(IDCANCEL);
    QCHELPER::CSilentCommands::PostSilent(m_page->m_hWnd, IDC_PRINT);
    m_driver->PumpUntilIdle();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, mfc::PromptRequest::FileOpen);
    EXPECT_EQ(boxes[0].filter, "BarTender File(*.btw)|*.btw|All File(*.*)|*.*||");
    EXPECT_EQ(boxes[1].text, "没有配置输出文件");
}

TEST_F(MesPage, UnbindClearsTheRouteZeroesTheKeyAndNamesWhatTheMesHoldsOnFailure) {
    m_page->SetDlgItemText(IDC_SERIAL_NUMBER, "12345");
    server.reply("/mes/getProdField.aspx", 200, "CMEI001");
    server.reply("/mes/getProdField.aspx", 200, "KEY001");
    server.reply("/mes/getProdField.aspx", 200, "AA:BB:CC:00:11:22");
    server.reply("/mes/clearRoute.aspx", 200, R"({"msgId":0})");
    GrantSettingsPass(1);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_UNBIND));  // no device: the key write fails
    m_driver->PumpUntilIdle();
    const auto clear = server.requests("/mes/clearRoute.aspx");
    ASSERT_EQ(clear.size(), 1u);
    EXPECT_EQ(Field(clear[0], "userNo"), "E7");
    EXPECT_EQ(Text(IDC_DEVICE_KEY), "0000000000");
    EXPECT_EQ(Text(IDC_UUID), "12345");  // the rest skipped
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "SetDevKey");
    EXPECT_EQ(Boxes()[0].text, "设置设备密钥失败\nMES: 12345 路由已解绑");
    EXPECT_EQ(g_SettingsPass, 0);
}

// After the MES page tests: the template chosen here stays for the run.
class MesPageLabel : public MesPage {
protected:
    orlextest::TempDir dir{"mes-label"};
    orlextest::PathStub lp{dir.file("bin"), "lp",
                           orlextest::recordingStub(dir.file("lp.args"), dir.file("lp.pdf"))};
};

TEST_F(MesPageLabel, PrintFillsTheLabelWithTheBoxesAndTheMesSerial) {
    corvalatest::OfficeRegistration office;
    ASSERT_TRUE(office.ok());
    const std::string format = dir.file("unit.btw");
    orlextest::writeFile(format, std::string_view("label width=60 height=30\n"
                                                  "text x=2 y=2 size=3 \"UID {uid}\"\n"
                                                  "text x=2 y=7 size=3 \"MAC {mac}\"\n"
                                                  "text x=2 y=12 size=3 \"CMEI {cmei}\"\n"
                                                  "text x=2 y=17 size=3 \"SN {sn}\"\n"));
    server.reply("/mes/getProdField.aspx", 200, "SN-42");
    m_driver->Prompter().Answer(IDOK, format);
    GrantSettingsPass(1);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_PRINT));
    m_driver->PumpUntilIdle();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "打印结束");
    EXPECT_EQ(GetControlState(IDC_MES_STATUS), PASS);
    EXPECT_EQ(Field(server.requests("/mes/getProdField.aspx")[0], "pcbSeq"), "12345");
    const std::string text = orlextest::pdfText(dir.file("lp.pdf"));
    for (const char* expected :
         {"UID 12345", "MAC AA:BB:CC:00:11:22", "CMEI CMEI001", "SN SN-42"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
}

}  // namespace
