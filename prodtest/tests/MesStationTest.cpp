// The MES group's write code and unbind against devsim in the station's
// namespaces, with the test MES server on the station's loopback: the
// identity the MES hands out reaches the device (key read back), the MES
// hears of it, and unbind zeroes the identifiers on the device.

#include <gtest/gtest.h>

#include <Poco/URI.h>

#include "PageStation.h"
#include "VerifyTestServer.h"
#include "prodtest/CQelMesSystem.h"
#include "prodtest/Resource.h"
#include "prodtest/SettingsLock.h"

namespace {

using corvalatest::RecordedRequest;
using corvalatest::VerifyTestServer;
using QCHELPER::GetMesSettings;

std::string Field(const RecordedRequest& request, const std::string& name) {
    for (const auto& [key, value] : Poco::URI(request.uri).getQueryParameters()) {
        if (key == name) {
            return value;
        }
    }
    return "<absent>";
}

class MesStation : public corvalatest::PageStationTest {
protected:
    void SetUp() override {
        PageStationTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        WriteIni("autoCheck", "autoRunEnable", "1");  // no login needed for the writes
        server = std::make_unique<VerifyTestServer>();
        GetMesSettings() = QCHELPER::MesSettings{};
        GetMesSettings().mesEnabled = true;
        GetMesSettings().serviceAddress =
            "http://127.0.0.1:" + std::to_string(server->port()) + "/mes";
        GetMesSettings().orderNo = "ORDER1";
        GetMesSettings().stationNo = "ST1";
        GetMesSettings().userNo = "E7";
    }
    void TearDown() override {
        PageStationTest::TearDown();
        server.reset();
        GetMesSettings() = QCHELPER::MesSettings{};
        g_SettingsPass = 0;
    }
    std::unique_ptr<VerifyTestServer> server;
};

TEST_F(MesStation, WriteCodeWritesTheMesIdentityThenUnbindZeroesIt) {
    StartStation();
    OpenPage(0);
    m_driver->Prompter().Clear();
    m_page->SetDlgItemText(IDC_MAC, "00:11:22:33:44:55");
    server->reply("/mes/getDuplicateValue.aspx", 200, "");
    server->reply("/mes/getSnDetail.aspx", 200,
                  R"([{"pcbSeq":"QEL0000000042","lanmac":"CMEI00000000042","cst1":"KEY-MES-42","seq":"42"}])");
    server->reply("/mes/updateProdField.aspx", 200, R"({"msgId":0})");
    server->reply("/mes/createRoute.aspx", 200, R"({"msgId":0})");
    // the print's template prompt (when no earlier test of the run chose one)
    m_driver->Prompter().SetResponder([](mfc::PromptRequest& r) {
        return r.kind == mfc::PromptRequest::FileOpen ? IDCANCEL : IDOK;
    });
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_WRITE_CODE));
    m_driver->PumpUntilIdle();

    std::string key;
    ASSERT_TRUE(m_page->ReadDeviceKey(key));
    EXPECT_EQ(key, "KEY-MES-42");
    EXPECT_EQ(Text(IDC_UUID), "QEL0000000042");
    const auto bind = server->requests("/mes/updateProdField.aspx");
    ASSERT_EQ(bind.size(), 1u);
    EXPECT_EQ(Field(bind[0], "fieldValue"), "00:11:22:33:44:55");
    const auto route = server->requests("/mes/createRoute.aspx");
    ASSERT_EQ(route.size(), 1u);  // ZLW
    EXPECT_EQ(Field(route[0], "result"), "PASS");
    EXPECT_EQ(Field(route[0], "rmk1"), "00:11:22:33:44:55");
    // the posted print ran without a password: no template, or no serial from the MES
    const auto boxes = Prompts();
    ASSERT_FALSE(boxes.empty());
    const std::string last = boxes.back().text;
    EXPECT_TRUE(last == "没有配置输出文件" || last.rfind("打印中止", 0) == 0) << last;
    EXPECT_EQ(g_SettingsPass, 0);

    m_driver->Prompter().Clear();
    m_page->SetDlgItemText(IDC_SERIAL_NUMBER, "QEL0000000042");
    server->reply("/mes/getProdField.aspx", 200, "CMEI00000000042");
    server->reply("/mes/getProdField.aspx", 200, "KEY-MES-42");
    server->reply("/mes/getProdField.aspx", 200, "00:11:22:33:44:55");
    server->reply("/mes/clearRoute.aspx", 200, R"({"msgId":0})");
    GrantSettingsPass(1);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_UNBIND));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(server->requests("/mes/clearRoute.aspx").size(), 1u);
    ASSERT_TRUE(m_page->ReadDeviceKey(key));
    EXPECT_EQ(key, "0000000000");
    EXPECT_EQ(Text(IDC_UUID), "0000000000000000");
    EXPECT_EQ(Text(IDC_CMEI), "000000000000000");
    EXPECT_EQ(Text(IDC_MES_VERDICT), "PASS");
}

}  // namespace
