// The MES settings dialog through the UI driver, headless: loading and
// saving per mode, the mode switch, the options, the code label, the
// connection test against a SQLite database through unixODBC, and where
// the database password is kept.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "CorvalaStation.h"
#include "MesTestSupport.h"
#include "PageTestSupport.h"
#include "platform/win32/PrivateProfile.h"
#include "prodtest/CDlgMes.h"
#include "prodtest/CQelMesSystem.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"

namespace {

using mfc::CUiDriver;
using QCHELPER::GetMesSettings;

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MesDialog : public corvalatest::ProgramFolderTest {
protected:
    void SetUp() override {
        corvalatest::ProgramFolderTest::SetUp();
        corvalatest::OdbcFolder();
        GetMesSettings() = QCHELPER::MesSettings{};
        WriteIni("configuration", "mesUrl", "http://mes.local/mes");
        WriteIni("configuration", "mesProdNo", "ORDER7");
        WriteIni("configuration", "mesStationNo", "ST3");
        WriteIni("configuration", "mesUserNo", "E42");
        WriteIni("configuration", "dbUrl", "dbhost");
        WriteIni("configuration", "dbDatabase", "ident");
        WriteIni("configuration", "dbUid", "station");
        WriteIni("configuration", "dbTable", "units");
        WriteIni("configuration", "UidVerify", "1");
        WriteIni("configuration", "UidRegex", "1");
        WriteIni("configuration", "mesManufacturers", "1");
    }
    void TearDown() override {
        if (m_driver) {
            m_driver->PumpUntilIdle();
            for (const auto& f : m_driver->Failures()) {
                ADD_FAILURE() << f;
            }
        }
        GetMesSettings() = QCHELPER::MesSettings{};
        corvalatest::ProgramFolderTest::TearDown();
    }
    std::string Ini(const std::string& key) {
        char value[512] = {};
        GetPrivateProfileString("configuration", key.c_str(), "<absent>", value, sizeof value,
                                IniPath().c_str());
        return value;
    }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }
    void Open(std::function<void(CDialog&)> script) {
        corvalatest::PrepareProgramAlone();
        CDlgMes dialog;
        EXPECT_EQ(m_driver->RunModal(dialog, std::move(script)), IDCANCEL);
    }
};

TEST_F(MesDialog, LoadsWebModeSwitchesFromMemoryAndSavesOnlyTheShownMode) {
    Open([&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "MES配置");
        EXPECT_TRUE(QCHELPER::IsMesEnabled());
        EXPECT_EQ(CUiDriver::Text(d, IDC_MES_URL).str(), "http://mes.local/mes");
        EXPECT_EQ(CUiDriver::Text(d, IDC_MES_USERNO).str(), "E42");
        EXPECT_FALSE(d.GetDlgItem(IDC_MES_USERNO)->GetStyle() & ES_PASSWORD);
        for (int id : {IDC_MES_TEST, IDC_MES_DBTABLE, IDC_MES_TXT_DBURL, IDC_MES_TXT_DBPWD}) {
            EXPECT_FALSE(CUiDriver::IsVisible(d, id)) << id;
        }
        EXPECT_TRUE(CUiDriver::IsVisible(d, IDC_MES_TXT_URL));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_MES_UID_VERIFY), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_MES_MAC_POSTBACK), BST_UNCHECKED);  // absent key
        EXPECT_FALSE(QCHELPER::IsMacPostBackEnabled());
        EXPECT_EQ(QCHELPER::GetMesManufacturerCode(), "JQP");
        corvalatest::ExpectOrderlyLayout(d);
        ScreenshotOf(d, "corvala_mes_web.png");

        // typing, then switching: each mode shows its stored values
        ASSERT_TRUE(m_driver->Type(d, IDC_MES_URL, "typed"));
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_USE_DATABASE));
        EXPECT_EQ(CUiDriver::Text(d, IDC_MES_URL).str(), "dbhost");
        EXPECT_EQ(CUiDriver::Text(d, IDC_MES_DBTABLE).str(), "units");
        EXPECT_TRUE(d.GetDlgItem(IDC_MES_USERNO)->GetStyle() & ES_PASSWORD);
        EXPECT_TRUE(CUiDriver::IsVisible(d, IDC_MES_TEST));
        EXPECT_FALSE(CUiDriver::IsVisible(d, IDC_MES_TXT_URL));
        EXPECT_EQ(GetMesSettings().mode, 0);  // only Save changes the mode
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_USE_DATABASE));
        EXPECT_EQ(CUiDriver::Text(d, IDC_MES_URL).str(), "http://mes.local/mes");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_USE_DATABASE));

        // database mode saved: the web keys stay, the password goes to the secrets file
        d.SetDlgItemText(IDC_MES_USERNO, "pw;with}odd");
        d.SetDlgItemText(IDC_MES_DBTABLE, "units2");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_MAC_POSTBACK));
        EXPECT_TRUE(QCHELPER::IsMacPostBackEnabled());  // at once, before Save
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_SAVE));
        ScreenshotOf(d, "corvala_mes_database.png");
        m_driver->PressKey(d, 0, VK_ESCAPE);
    });
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "Save");
    EXPECT_EQ(Prompts()[0].caption, "DbSystem");
    EXPECT_EQ(Ini("mesType"), "1");
    EXPECT_EQ(Ini("mesUrl"), "http://mes.local/mes");
    EXPECT_EQ(Ini("dbTable"), "units2");
    EXPECT_EQ(Ini("MacPostBack"), "1");
    EXPECT_EQ(Ini("dbPwd"), "<absent>");
    EXPECT_EQ(FileText(IniPath()).find("pw;with"), std::string::npos);
    const std::string secrets = QCHELPER::CSecretsStore::Instance()->Path();
    EXPECT_NE(FileText(secrets).find("pw;with}odd"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(secrets.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(GetMesSettings().dbPassword, "pw;with}odd");
    EXPECT_EQ(GetMesSettings().mode, 1);
}

TEST_F(MesDialog, WebSaveKeepsTheDatabaseKeysAndCloseWritesNothing) {
    const std::string before = FileText(IniPath());
    Open([&](CDialog& d) { m_driver->PressKey(d, 0, VK_ESCAPE); });
    EXPECT_EQ(FileText(IniPath()), before);
    EXPECT_TRUE(Prompts().empty());
    Open([&](CDialog& d) {
        d.SetDlgItemText(IDC_MES_STATIONNO, "ST9");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_SAVE));
        m_driver->PressKey(d, 0, VK_ESCAPE);
    });
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].caption, "MesSystem");
    EXPECT_EQ(Prompts()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(Ini("mesStationNo"), "ST9");
    EXPECT_EQ(Ini("dbUrl"), "dbhost");
    EXPECT_EQ(Ini("mesType"), "0");
    EXPECT_EQ(GetMesSettings().stationNo, "ST9");
}

TEST_F(MesDialog, TypeFiveLoadsAsDatabaseAndTheCodeLabelAnswersTheTwelfthClick) {
    WriteIni("configuration", "mesType", "5");
    Open([&](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_MES_USE_DATABASE), BST_CHECKED);
        EXPECT_EQ(GetMesSettings().mode, 1);
        for (int i = 0; i < 11; ++i) {
            ASSERT_TRUE(m_driver->Click(d, IDC_MES_CODE_LABEL));
        }
        EXPECT_EQ(CUiDriver::Text(d, IDC_MES_CODE_LABEL).str(), "");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_CODE_LABEL));
        EXPECT_EQ(CUiDriver::Text(d, IDC_MES_CODE_LABEL).str(), "JQP");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_SAVE));
        m_driver->PressKey(d, 0, VK_ESCAPE);
    });
    EXPECT_EQ(Ini("mesType"), "1");
}

TEST_F(MesDialog, ConnectionTestSaysSuccessFailureAndShowsTheDatabaseError) {
    if (access(corvalatest::kSqliteOdbcDriver, R_OK) != 0) {
        GTEST_SKIP() << "libsqliteodbc is not installed (scripts/setup)";
    }
    const std::string db = m_folder->path() + "/ident.db";
    corvalatest::Sql(db, "CREATE TABLE units (UID TEXT, CMEI TEXT, [KEY] TEXT, SN TEXT, MAC TEXT, "
                         "[DATE] TEXT);");
    WriteIni("configuration", "mesType", "1");
    WriteIni("configuration", "dbDatabase", db);
    WriteIni("configuration", "dbTestLoginTimeout", "5");
    Open([&](CDialog& d) {
        d.SetDlgItemText(IDC_MES_USERNO, "p;w}d");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_TEST));
        d.SetDlgItemText(IDC_MES_DBTABLE, "missing");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_TEST));
        d.SetDlgItemText(IDC_MES_DBTABLE, "units; DROP TABLE units");
        ASSERT_TRUE(m_driver->Click(d, IDC_MES_TEST));
        m_driver->PressKey(d, 0, VK_ESCAPE);
    });
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 5u);
    EXPECT_EQ(prompts[0].text, "成功!");
    EXPECT_EQ(prompts[0].caption, "提示");
    EXPECT_EQ(prompts[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_FALSE(prompts[1].text.empty());  // the library's text
    EXPECT_EQ(prompts[1].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(prompts[2].text, "失败");
    EXPECT_EQ(prompts[2].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_NE(prompts[3].text.find("units; DROP TABLE units"), std::string::npos);
    EXPECT_EQ(prompts[4].text, "失败");
    EXPECT_EQ(corvalatest::Sql(db, "SELECT COUNT(*) FROM units;"), "0\n");
}

}  // namespace
