// The control's tables and type library, the module's registration, the
// lifecycle of one and of two controls, the window messages, the events and
// the page services.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>

#include "ControlFixture.h"
#include "browserctl/core/CtlMessages.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ComCat.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

extern "C" HRESULT DllRegisterServer();
extern "C" HRESULT DllUnregisterServer();

namespace {

using kq410test::CFakeSdk;
using kq410test::ControlTest;

TEST(ControlTable, HoldsEveryMethodPropertyAndEventAndAgreesWithTheTypeLibrary) {
    const com::CDispatchTable& table = CKQ410Ctrl::Table();
    int methods = 0;
    int properties = 0;
    for (const auto& row : table.Rows()) {
        (row.desc.kind == com::MemberKind::Method ? methods : properties)++;
    }
    EXPECT_EQ(methods, 109);
    EXPECT_EQ(properties, 79);
    EXPECT_EQ(CKQ410Ctrl::EventTable().Members().size(), 20U);
    EXPECT_EQ(CKQ410Ctrl::EventDescription().Members().size(), 21U);

    // The type library's interfaces are the tables; OnPlayInfo is in the
    // description only.
    const ITypeLib& lib = CKQ410Ctrl::TypeLib();
    EXPECT_EQ(lib.Name(), "KQ410Lib");
    EXPECT_EQ(lib.HelpString(), "ActivX");
    EXPECT_EQ(lib.Lcid(), 0x409U);
    ITypeInfo* dispatch = nullptr;
    ASSERT_EQ(lib.GetTypeInfoOfGuid(IID_DKQ410DVR, &dispatch), S_OK);
    EXPECT_EQ(dispatch->Text(), table.TypeInfo().Text());
    for (const auto& event : CKQ410Ctrl::EventTable().Members()) {
        const com::MemberDesc* described = CKQ410Ctrl::EventDescription().FindMember(event.memid);
        ASSERT_NE(described, nullptr) << event.name;
        EXPECT_EQ(*described, event);
    }
    EXPECT_EQ(CKQ410Ctrl::EventTable().FindMember(24), nullptr);
    EXPECT_EQ(CKQ410Ctrl::EventDescription().FindMember(24)->name, "OnPlayInfo");

    // A few rows by DISPID and kind.
    struct Row {
        const char* name;
        DISPID id;
        VARTYPE type;
        size_t params;
    };
    for (const Row& r : std::vector<Row>{{"Login", 9, VT_I4, 0},
                                         {"AboutBox", -552, VT_EMPTY, 0},
                                         {"ShowNetModeDlg", 193, VT_EMPTY, 1},
                                         {"GetDevAbility", 202, VT_BSTR, 5},
                                         {"RemPlayBackByTime", 195, VT_I4, 15},
                                         {"SetColortypeCfg", 200, VT_I4, 11},
                                         {"RemNextVAAlarmFrame", 197, VT_I4, 0},
                                         {"fPBRelativePos", 87, VT_R4, 0},
                                         {"iWnd16Chan", 34, VT_I4, 0},
                                         {"iPBEndSecond", 75, VT_I4, 0},
                                         {"sLanguage2", 186, VT_BSTR, 0},
                                         {"m_nNetMode", 192, VT_I4, 0}}) {
        const com::DispatchRow* row = table.Find(r.id);
        ASSERT_NE(row, nullptr) << r.name;
        EXPECT_EQ(row->desc.name, r.name);
        EXPECT_EQ(row->desc.type, r.type) << r.name;
        EXPECT_EQ(row->desc.params.size(), r.params) << r.name;
    }
}

TEST(ControlModule, RegistersTwiceAndUnregisters) {
    CoInitialize(nullptr);
    orlextest::TempDir dir;
    com::CRegistry::Instance().SetFolder(dir.path());
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const std::string once = orlextest::readText(dir.file("com-registry.ini"));
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(orlextest::readText(dir.file("com-registry.ini")), once);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("OCXControl.OCXControl.1", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_KQ410DVR);
    ASSERT_EQ(CLSIDFromProgID("OCXControl.OCXControlPropPage.1", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_KQ410PropPage);
    EXPECT_NE(once.find("Controls   that   are   safely   scriptable"), std::string::npos);
    EXPECT_NE(once.find("Controls   safely   initializable   from   persistent   data"),
              std::string::npos);
    EXPECT_NE(once.find("KQ410Lib"), std::string::npos);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(CLSIDFromProgID("OCXControl.OCXControl.1", &clsid), CO_E_CLASSSTRING);
    com::CRegistry::Instance().SetFolder("");
}

TEST_F(ControlTest, ConstructionDefaultsAndTheEngineBinding) {
    EXPECT_EQ(m_control->m_iViewWnd, 1);
    EXPECT_EQ(m_control->m_iPlayingBufNum, 1);
    EXPECT_EQ(m_control->m_iRealType, 1);
    EXPECT_EQ(m_control->GetNetMode(), 0);
    ASSERT_NE(m_control->GetPanelWindow(), nullptr);
    EXPECT_TRUE(m_control->Engine().IsInitialised());
    EXPECT_EQ(m_control->Engine().Owner(), m_control);
    EXPECT_TRUE(CKQ410Ctrl::DrawCallbackRegistered());
}

TEST_F(ControlTest, OnlyTheFirstControlRegistersAndTheOthersStayReachable) {
    const bool before = CKQ410Ctrl::DrawCallbackRegistered();
    EXPECT_TRUE(before);  // the fixture's control bound first
    kq410test::CScriptedSdk second;
    CKQ410Ctrl* other = nullptr;
    CComPtr<IDispatch> otherDispatch = NewControl(&second, &other);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(second.CallsOf("SetNotifyCallBack").empty());
    auto live = CKQ410Ctrl::LiveControls();
    EXPECT_NE(std::find(live.begin(), live.end(), m_control), live.end());
    EXPECT_NE(std::find(live.begin(), live.end(), other), live.end());

    // A play handle of the first control's pane is found after the second goes.
    CCtlTestAccess::Pane(m_control->Engine(), 4).playHandle = 4242;
    CCtlTestAccess::Pane(m_control->Engine(), 4).channel = 1;
    otherDispatch.Release();
    live = CKQ410Ctrl::LiveControls();
    EXPECT_EQ(std::find(live.begin(), live.end(), other), live.end());
    int pane = -1;
    { EXPECT_EQ(CKQ410Ctrl::FindControlOfPlayHandle(4242, &pane), m_control); }
    EXPECT_EQ(pane, 4);
    CKQ410Ctrl::OnVideoDraw(0, 4242, nullptr, nullptr);  // the user value is never read
    CCtlTestAccess::Pane(m_control->Engine(), 4).playHandle = 0;
}

TEST_F(ControlTest, DestructionStopsTheLinkageWorkerThroughItsFlag) {
    kq410test::CScriptedSdk fake;
    CKQ410Ctrl* other = nullptr;
    CComPtr<IDispatch> d = NewControl(&fake, &other);
    std::atomic<bool> sawStop{false};
    other->StartLinkageWorker([&sawStop](CKQ410Ctrl& control) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!control.StopRequested() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        sawStop = control.StopRequested();
    });
    d.Release();
    EXPECT_TRUE(sawStop);
}

TEST_F(ControlTest, EscapeIsSwallowedAndLeavesFullScreen) {
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    msg.hwnd = m_control->GetSafeHwnd();
    EXPECT_TRUE(m_control->PreTranslateMessage(&msg));
    EXPECT_FALSE(m_control->InFullScreen());
    EXPECT_TRUE(EventsOf(5).empty());

    // Full screen: the panel becomes a window of the screen's size, and back.
    EXPECT_EQ(Call("FullScreen"), 1);
    EXPECT_TRUE(m_control->InFullScreen());
    HWND panel = m_control->GetPanelWindow();
    EXPECT_EQ(::GetParent(panel), nullptr);
    CRect r;
    ::GetWindowRect(panel, &r);
    EXPECT_EQ(r, CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_TRUE(m_control->PreTranslateMessage(&msg));
    EXPECT_FALSE(m_control->InFullScreen());
    EXPECT_EQ(::GetParent(panel), m_control->GetSafeHwnd());
    m_control->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 800);
    ::GetWindowRect(panel, &r);
    EXPECT_EQ(r.Width(), 800);
    const auto events = EventsOf(5);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].args[0].lVal, 1);
    EXPECT_EQ(events[1].args[0].lVal, 0);
}

TEST_F(ControlTest, UpgradeReportsStopTheUpgradeBelowMinusOneOrFromOne) {
    const int login = Login();
    tagDeviceEntry& entry = CCtlTestAccess::Entry(m_control->Engine(), 0);
    for (const auto& [value, stops] :
         std::vector<std::pair<int, bool>>{{0, false}, {-1, false}, {1, true}, {-2, true}}) {
        entry.upgradeHandle = 77;
        m_fake->ClearCalls();
        m_control->SendMessage(WM_USER + 7, static_cast<WPARAM>(login), static_cast<LPARAM>(value));
        EXPECT_EQ(m_fake->CallsOf("StopUpgrade").size(), stops ? 1U : 0U) << value;
    }
}

TEST_F(ControlTest, PlaybackPositionReportsKeepOrStopThePane) {
    Login();
    tagPaneState& pane = CCtlTestAccess::Pane(m_control->Engine(), 3);
    pane.remotePlayHandle = 55;
    pane.channel = 2;
    auto post = [this](int handle, float position) {
        uint32_t bits = 0;
        std::memcpy(&bits, &position, sizeof bits);
        m_control->SendMessage(WM_USER + 6, static_cast<WPARAM>(handle), static_cast<LPARAM>(bits));
    };
    post(55, 0.25F);
    EXPECT_FLOAT_EQ(pane.position, 0.25F);
    post(56, -0.5F);  // no pane owns it
    EXPECT_EQ(pane.remotePlayHandle, 55);
    post(55, -0.5F);
    EXPECT_EQ(pane.remotePlayHandle, 0);
    EXPECT_FLOAT_EQ(pane.position, 0.0F);
}

TEST_F(ControlTest, SdkNotifyTwoSelectsThePaneAndFiresOnWndSelect) {
    m_control->SendMessage(WM_SDK_NOTIFY, 1, 5);
    EXPECT_TRUE(EventsOf(18).empty());
    m_control->SendMessage(WM_SDK_NOTIFY, 2, 5);
    int pane = -1;
    ASSERT_EQ(m_control->Engine().GetSelectedPane(&pane), 1);
    EXPECT_EQ(pane, 5);
    ASSERT_EQ(EventsOf(18).size(), 1U);
    EXPECT_EQ(EventsOf(18)[0].args[0].lVal, 6);
}

TEST_F(ControlTest, NoticesBecomeTheirEvents) {
    auto notice = [](int kind, int value, int parameter, const char* t1, const char* t2) {
        tagEventNotice n{};
        n.kind = kind;
        n.login = 9;
        n.channel = 2;
        n.value = value;
        n.parameter = parameter;
        std::strcpy(n.text1, t1);
        std::strcpy(n.text2, t2);
        return n;
    };
    m_control->FireNotices({notice(102, 0, 0, "/rec/a.dav", ""), notice(5, 1, 1, "x", "y"),
                            notice(701, 0, 0, "10:00", "offline"), notice(3, 1, 0, "10:01", "loss"),
                            notice(101, 2, 0, "/s.bmp", ""), notice(102, 1, 0, "/rec/b.dav", "")});
    ASSERT_EQ(m_events.size(), 5U);
    EXPECT_EQ(m_events[0].dispid, 14);
    EXPECT_EQ(m_events[0].args[2].lVal, 0);
    EXPECT_STREQ(m_events[0].args[3].bstrVal ? m_events[0].args[3].bstrVal : "", "");
    EXPECT_EQ(m_events[1].dispid, 16);  // 701: type 1, state from the parameter word
    EXPECT_EQ(m_events[1].args[2].lVal, 1);
    EXPECT_EQ(m_events[1].args[3].lVal, 0);
    EXPECT_STREQ(m_events[1].args[5].bstrVal, "offline");
    EXPECT_EQ(m_events[2].dispid, 16);
    EXPECT_EQ(m_events[2].args[2].lVal, 3);
    EXPECT_EQ(m_events[2].args[3].lVal, 1);
    EXPECT_EQ(m_events[3].dispid, 15);
    EXPECT_EQ(m_events[3].args[0].lVal, 2);
    EXPECT_EQ(m_events[3].args[1].lVal, 9);
    EXPECT_EQ(m_events[4].dispid, 14);
    EXPECT_STREQ(m_events[4].args[3].bstrVal, "/rec/b.dav");
}

TEST_F(ControlTest, OnWndPlayDropsTheIgnoredArgumentsAndNoSinkDropsEvents) {
    m_control->FireOnWndPlay(3, 2, 1, 1, 7, 8, "x", "y");
    const auto played = EventsOf(17);
    ASSERT_EQ(played.size(), 1U);
    const auto& a = played[0].args;
    const long expected[] = {3, 2, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(a[i].lVal, expected[i]) << i;
    }
    EXPECT_STREQ(a[6].bstrVal, "x");
    EXPECT_STREQ(a[7].bstrVal ? a[7].bstrVal : "", "");

    ASSERT_TRUE(AfxConnectionUnadvise(m_dispatch, IID_DKQ410DVREvents, m_sink, TRUE, m_cookie));
    m_events.clear();
    m_control->FireOnWndPlay(1, 1, 0, 1, 0, 0, "", "");
    m_control->FireCloseIE(4);
    EXPECT_TRUE(m_events.empty());
    ASSERT_TRUE(AfxConnectionAdvise(m_dispatch, IID_DKQ410DVREvents, m_sink, TRUE, &m_cookie));
}

TEST_F(ControlTest, CloseIEClosesTheConfigurationWindowFirst) {
    m_control->FireCloseIE(3);
    ASSERT_EQ(EventsOf(19).size(), 1U);
    EXPECT_EQ(EventsOf(19)[0].args[0].lVal, 3);

    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "config", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    m_control->SetPopupWindow(popup.GetSafeHwnd());
    m_control->FireCloseIE(5);
    EXPECT_EQ(m_control->GetPopupWindow(), nullptr);
    EXPECT_EQ(EventsOf(19).size(), 2U);
    MSG msg{};
    EXPECT_TRUE(::PeekMessage(&msg, popup.GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
    popup.DestroyWindow();
}

TEST_F(ControlTest, PageTextsByIdAndDeviceLogTextsByLanguage) {
    EXPECT_FALSE(m_control->GetLangTextById(290).IsEmpty());
    EXPECT_TRUE(m_control->GetLangTextById(999999).IsEmpty());
    EXPECT_TRUE(m_control->GetLogText("").IsEmpty());
    CCtlTestAccess::SetLanguageNumber(m_control->Engine(), 1);
    EXPECT_EQ(m_control->GetLogText("info_log.logReboot").str(), "Device started");
    CCtlTestAccess::SetLanguageNumber(m_control->Engine(), 2);
    EXPECT_TRUE(m_control->GetLogText("info_log.logReboot").IsEmpty());
}

}  // namespace
