// The script methods through the dispatch interface on a scripted adapter:
// the rows' arithmetic and rules, property round trips and change hooks,
// and calls with too few or wrongly typed arguments.

#include <gtest/gtest.h>

#include <cstring>

#include "ControlFixture.h"

namespace {

using kq410test::CFakeSdk;
using kq410test::ControlTest;

// The adapter calls of op, each as its recorded words.
std::vector<std::vector<long long>> ArgsOf(const CFakeSdk& fake, const char* op) {
    std::vector<std::vector<long long>> out;
    for (const auto& c : fake.CallsOf(op)) {
        out.push_back(c.args);
    }
    return out;
}

TEST_F(ControlTest, PropertiesRoundTripThroughTheInterface) {
    struct Case {
        const char* name;
        COleVariant value;
        VARTYPE expected;
    };
    const std::vector<Case> cases = {
        {"iSlt", COleVariant(9L), VT_I4},
        {"strIP", COleVariant("192.168.1.20"), VT_BSTR},
        {"fPBRelativePos", COleVariant(0.5F), VT_R4},
        {"iWnd16Chan", COleVariant(7L), VT_I4},
        {"iPBEndSecond", COleVariant(59L), VT_I4},
        {"sLanguage2", COleVariant("English"), VT_BSTR},
    };
    for (const Case& c : cases) {
        COleVariant none;
        ASSERT_EQ(Invoke(c.name, {c.value}, &none, DISPATCH_PROPERTYPUT), S_OK) << c.name;
        COleVariant got;
        ASSERT_EQ(Invoke(c.name, {}, &got, DISPATCH_PROPERTYGET), S_OK) << c.name;
        ASSERT_EQ(got.vt, c.expected) << c.name;
    }
    EXPECT_EQ(m_control->m_iWndChan[15], 7);
    EXPECT_EQ(m_control->m_iPBEnd[5], 59);
    EXPECT_FLOAT_EQ(m_control->m_fPBRelativePos, 0.5F);
    // A number given as text is coerced as OLE does.
    COleVariant none;
    ASSERT_EQ(Invoke("iPort", {COleVariant("37777")}, &none, DISPATCH_PROPERTYPUT), S_OK);
    EXPECT_EQ(m_control->m_iPort, 37777);

    // The get/set pairs reach the engine and mark the control modified.
    ASSERT_EQ(Invoke("TitleBarVisual", {COleVariant(5L)}, &none, DISPATCH_PROPERTYPUT), S_OK);
    COleVariant got;
    ASSERT_EQ(Invoke("TitleBarVisual", {}, &got, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(got.lVal, 1);
    ASSERT_EQ(Invoke("WndButtonVisual", {COleVariant(0L)}, &none, DISPATCH_PROPERTYPUT), S_OK);
    EXPECT_FALSE(m_control->Engine().ButtonBar());
    ASSERT_EQ(Invoke("m_nNetMode", {COleVariant(2L)}, &none, DISPATCH_PROPERTYPUT), S_OK);
    EXPECT_EQ(m_control->GetNetMode(), 2);
    EXPECT_TRUE(m_control->IsModified());
}

TEST_F(ControlTest, WrongArgumentCountsAndTypesAreRefused) {
    COleVariant r;
    EXPECT_EQ(Invoke("GetSubStreamCount", {}, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Invoke("GetSubStreamCount", {COleVariant("not a number")}, &r), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Invoke("StartView", {COleVariant(1L)}, &r), DISP_E_BADPARAMCOUNT);
    // RemNextVAAlarmFrame takes the pane of iViewWnd; a pane argument is ignored.
    EXPECT_EQ(Invoke("RemNextVAAlarmFrame", {COleVariant(3L)}, &r), S_OK);
    EXPECT_EQ(Invoke("RemNextVAAlarmFrame", {COleVariant(3L), COleVariant(4L)}, &r),
              DISP_E_BADPARAMCOUNT);
    // SetColortypeCfg with ten arguments gets 0 as the eleventh.
    std::vector<COleVariant> ten = {COleVariant(1L), COleVariant(1L), COleVariant("day")};
    for (int i = 0; i < 7; ++i) {
        ten.emplace_back(50L);
    }
    EXPECT_EQ(Invoke("SetColortypeCfg", ten, &r), S_OK);
    ten.pop_back();
    EXPECT_EQ(Invoke("SetColortypeCfg", ten, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Invoke("iSlt", {COleVariant("x")}, &r, DISPATCH_PROPERTYPUT), DISP_E_TYPEMISMATCH);
}

TEST_F(ControlTest, SetWndSltStoresTwentyFiveForTwentyFour) {
    m_control->m_iSlt = 24;
    EXPECT_EQ(Call("SetWndSlt"), 1);
    EXPECT_EQ(m_control->m_iSlt, 25);
    EXPECT_EQ(m_control->Engine().GetSplitCode(), 25);
    m_control->m_iSlt = 7;  // no such layout
    EXPECT_EQ(Call("SetWndSlt"), 0);
}

TEST_F(ControlTest, StartViewStreamTypesAndTheNextSelection) {
    Login();
    m_control->m_iWndChan[0] = 3;
    ASSERT_EQ(m_control->Engine().SetSplitMode(4), 1);
    for (const auto& [realType, stream] :
         std::vector<std::pair<long, long long>>{{0, 2}, {1, 3}, {5, 7}}) {
        m_fake->ClearCalls();
        m_control->m_iRealType = realType;
        m_control->m_iViewWnd = 2;
        EXPECT_EQ(Call("StartView"), 1);
        const auto plays = ArgsOf(*m_fake, "RealPlay");
        ASSERT_EQ(plays.size(), 1U) << realType;
        EXPECT_EQ(plays[0][1], 2);  // channel iWnd1Chan - 1
        EXPECT_EQ(plays[0][2], stream) << realType;
        m_control->Engine().StopPane(1);
    }
    int pane = -1;
    m_control->Engine().GetSelectedPane(&pane);
    EXPECT_EQ(pane, 2);
    // The last pane of the layout hands the selection to pane 0.
    m_control->m_iViewWnd = 4;
    EXPECT_EQ(Call("StartView"), 1);
    m_control->Engine().GetSelectedPane(&pane);
    EXPECT_EQ(pane, 0);
    m_control->m_iViewWnd = 37;
    EXPECT_EQ(Call("StartView"), 0);
}

TEST_F(ControlTest, StartViewAllOpensTheDigitalChannelsAfterTheAnalogOnes) {
    m_fake->SetChannels(4);
    const int login = Login();
    std::vector<unsigned char> ability41(24, 0);
    ability41[0] = 8;
    m_fake->SetAbility(41, ability41);
    m_control->m_iRealType = -1;
    m_fake->ClearCalls();
    EXPECT_EQ(Call("StartViewAll"), 1);
    const auto plays = ArgsOf(*m_fake, "RealPlay");
    ASSERT_EQ(plays.size(), 8U);
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i][0], login);
        EXPECT_EQ(plays[i][1], 4 + static_cast<long long>(i));
        EXPECT_EQ(plays[i][2], 3);
        EXPECT_EQ(m_control->Engine().GetPane(static_cast<int>(i))->channel,
                  4 + static_cast<int>(i));
    }
    m_control->m_iRealType = 1;
    m_fake->ClearCalls();
    EXPECT_EQ(Call("StartViewAll"), 1);
    EXPECT_EQ(ArgsOf(*m_fake, "RealPlay").size(), 4U);
    m_fake->SetResult("RealPlay", -1);
    EXPECT_EQ(Call("StartViewAll"), 0);
}

TEST_F(ControlTest, AbilityRowsReadTheirBits) {
    const int login = Login();
    m_fake->SetResult("QueryDevAbility", -1);
    EXPECT_EQ(Call("GetSubStreamCount", {COleVariant(static_cast<long>(login))}), -1);
    m_fake->SetResult("QueryDevAbility", 1);
    std::vector<unsigned char> a55(156, 0);
    auto subStreams = [&](unsigned word) {
        a55[10] = static_cast<unsigned char>(word & 0xFF);
        a55[11] = static_cast<unsigned char>(word >> 8);
        m_fake->SetAbility(55, a55);
        return Call("GetSubStreamCount", {COleVariant(static_cast<long>(login))});
    };
    EXPECT_EQ(subStreams(0x003A), 4);
    EXPECT_EQ(subStreams(0x0005), 0);
    EXPECT_EQ(subStreams(0xFFFF), 4);

    auto ability = [&](long type) {
        return CallText("GetDevAbility", {COleVariant(static_cast<long>(login)), COleVariant(type),
                                          COleVariant(0L), COleVariant(0L), COleVariant("")});
    };
    a55[145] = 0x02;
    m_fake->SetAbility(55, a55);
    EXPECT_EQ(ability(1), "1");
    a55[145] = 0x01;
    m_fake->SetAbility(55, a55);
    EXPECT_EQ(ability(1), "");
    std::vector<unsigned char> a60(32, 0);
    a60[0] = 0x04;
    m_fake->SetAbility(60, a60);
    EXPECT_EQ(ability(0), "1");
    EXPECT_EQ(ability(2), "");
}

TEST_F(ControlTest, PtzAdvancedPassesAnyNonZeroStopAsStop) {
    const int login = Login();
    CCtlTestAccess::Pane(m_control->Engine(), 0).playHandle = 900;
    CCtlTestAccess::Pane(m_control->Engine(), 0).channel = 1;
    CCtlTestAccess::Pane(m_control->Engine(), 0).login = login;
    m_fake->ClearCalls();
    m_fake->SetResult("PTZControlEx", 1);
    Call("PTZControlAdv", {COleVariant(static_cast<long>(login)), COleVariant(2L), COleVariant(10L),
                           COleVariant(1L), COleVariant(2L), COleVariant(3L), COleVariant(5L)});
    const auto calls = ArgsOf(*m_fake, "PTZControlEx");
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0][1], 1);      // channel 2 - 1
    EXPECT_EQ(calls[0].back(), 1);  // stop
    CCtlTestAccess::Pane(m_control->Engine(), 0).playHandle = 0;
}

TEST_F(ControlTest, RemoteSearchListsNamesAndEndsWithAnEmptyOne) {
    kq410test::CScriptedSdk sdk;
    CKQ410Ctrl* control = nullptr;
    CComPtr<IDispatch> d = NewControl(&sdk, &control);
    EXPECT_EQ(control->RemFindNextFile(), 0);  // no login
    int login = 0;
    int channels = 0;
    ASSERT_EQ(control->Engine().Login("cam", "10.1.2.4", 37777, "admin", "pw", &login, &channels),
              1);
    control->m_iID = login;
    EXPECT_EQ(control->RemFindNextFile(), 0);  // no open search
    control->m_iPBChaOpe = 1;
    control->m_iPBStart[0] = 2024;
    ASSERT_EQ(control->RemFindFileBegin(), 1);
    EXPECT_NE(control->m_iRemFindHandle, 0);
    ASSERT_EQ(control->RemFindNextFile(), 1);
    const std::string name = control->m_sRPBSepcFileName.str();
    EXPECT_EQ(name.substr(0, 19), "\\10:00:00-10:30:05_");
    EXPECT_EQ(name.substr(name.size() - 4), ".dav");
    ASSERT_EQ(control->RemFindNextFile(), 1);
    EXPECT_TRUE(control->m_sRPBSepcFileName.IsEmpty());
    EXPECT_EQ(control->RemFindFileEnd(), 1);
    EXPECT_EQ(sdk.CallsOf("FindClose").size(), 1U);
    EXPECT_EQ(control->RemFindNextFile(), 0);

    // The listed name parses back; 23 characters or fewer never do.
    EXPECT_EQ(control->DownRecFile(login, CString("\\10:00:00-10:30:05_abcd")), 0);
    d.Release();
}

TEST_F(ControlTest, LocalSearchRules) {
    m_control->m_strIP = "10.1.2.3";
    m_control->m_iPBChaOpe = 1;
    const long start[6] = {1979, 1, 2, 10, 0, 0};
    std::copy(start, start + 6, m_control->m_iPBStart);
    EXPECT_EQ(Call("LocFindRecFile"), 0);
    m_control->m_iPBStart[0] = 2024;
    m_control->m_iPBStart[2] = 32;
    EXPECT_EQ(Call("LocFindRecFile"), 0);
    m_control->m_iPBStart[2] = 2;
    // A host name or a path never names a record folder.
    m_control->m_strIP = "../../etc";
    EXPECT_EQ(Call("LocFindRecFile"), 0);
    EXPECT_EQ(Call("LocFindNextRecFile"), 0);
}

TEST_F(ControlTest, DefaultLoginsNeverHandThePasswordToThePage) {
    EXPECT_EQ(Call("SetDefaultLoginData", {COleVariant("10.1.2.3"), COleVariant(1L),
                                           COleVariant("admin"), COleVariant("secret")}),
              1);
    m_control->m_strDefaultPassword = "stale";
    EXPECT_EQ(Call("GetDefaultLoginData", {COleVariant("10.1.2.3")}), 1);
    EXPECT_EQ(m_control->m_lDefaltSave, 1);
    EXPECT_EQ(m_control->m_strDefaultName.str(), "admin");
    EXPECT_TRUE(m_control->m_strDefaultPassword.IsEmpty());
    EXPECT_EQ(Call("GetDefaultLoginData", {COleVariant("10.9.9.9")}), 1);
    EXPECT_EQ(m_control->m_lDefaltSave, 0);
    EXPECT_EQ(Call("GetDefaultLoginData", {COleVariant("")}), 0);
    EXPECT_EQ(Call("SetDefaultLoginData",
                   {COleVariant("10.1.2.3"), COleVariant(1L), COleVariant(""), COleVariant("x")}),
              0);
}

TEST_F(ControlTest, FixedResultRows) {
    struct Row {
        const char* name;
        long result;
    };
    for (const Row& r : std::vector<Row>{{"Init", 1},
                                         {"ChangeMode", 0},
                                         {"StopView", -1},
                                         {"SetPlayingBufNum", 0},
                                         {"RemPlayBack", 0},
                                         {"RemPlayBackFile", 1},
                                         {"SoftUpdate", 1},
                                         {"SoftUpdateStop", 0},
                                         {"SetMotAlaAct", 0},
                                         {"SetComAlaAct", 0}}) {
        EXPECT_EQ(Call(r.name), r.result) << r.name;
    }
    EXPECT_EQ(Call("WriteLog", {COleVariant("x")}), 0);
    EXPECT_EQ(Call("SetStyle", {COleVariant(1L)}), 0);
    EXPECT_EQ(CallText("GetLastSDKErrorStr"), "");
}

}  // namespace
