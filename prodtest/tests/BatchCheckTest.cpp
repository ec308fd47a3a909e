// The batch check of the automatic check window against devsim's three
// devices: the window opened by the page's button walks the tree device by
// device (also with autoRunEnable and a result workbook set, where the
// activation must not start the check of one device), the Wi-Fi step of
// each device measured by a real iperf 2 client from its address, a device
// with another password failing its whole row; the walk's reports in order
// for the selected device alone with the network test first, and the walk
// ended by the operator.

#include <cstdlib>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "AutoCheckStation.h"
#include "platform/mfc/CUiDriver.h"
#include "prodtest/AutoCheckResult.h"
#include "prodtest/CDlgAutoCheck.h"
#include "prodtest/CheckStateBrushes.h"
#include "prodtest/Resource.h"

namespace {

using mfc::CUiDriver;
using Report = std::tuple<int, int, int, std::string>;  // row, column, state, text

constexpr const char* kNull = "<null>";
constexpr const char* kDone = "自动检测完毕!";
constexpr const char* kNext = "开始下一台设备的测试?";
constexpr const char* kListen = "是否监听到设备的音频?";
constexpr const char* kTalkOffer = "需要测试语音对讲功能吗!";
constexpr const char* kTalk = "是否听到来自设备的语音,并且设备播放发送的语音?";
constexpr const char* kPtzQuestion = "云台是否正常转动?(上->下->左->右)";
constexpr const char* kNoBroadcast = "广播失败... 设备库不支持此操作";
constexpr const char* kNoStorage = "设备库不支持此操作";

class BatchCheck : public corvalatest::AutoCheckStationTest {
protected:
    // Short moves and waits; the Wi-Fi result is waited for up to 15 s.
    void WriteBatchSettings(const std::vector<std::pair<std::string, std::string>>& more) {
        WriteSettings({{"enable", "1"},
                       {"loginConfirmedTime", "1000"},
                       {"ptzUpTime", "1"},
                       {"ptzDownTime", "1"},
                       {"ptzLeftTime", "1"},
                       {"ptzRightTime", "1"},
                       {"ptzWaitTime", "1"},
                       {"ptzConfirmedTime", "1000"},
                       {"bandwidthCheckTime", "2"},
                       {"bandwidthWaitTime", "15000"}});
        WriteSettings(more);
    }
    // Starts the batch check with a callback that records its reports, and
    // waits for its end.
    std::vector<Report> RunRecorded() {
        auto reports = std::make_shared<std::vector<Report>>();
        auto lock = std::make_shared<std::mutex>();
        m_page->StartBatchCheck([reports, lock](int row, int column, int state, const char* text) {
            std::lock_guard<std::mutex> hold(*lock);
            reports->emplace_back(row, column, state, text ? text : kNull);
        });
        EXPECT_TRUE(m_driver->PumpUntil(
            [&] { return Asked(kDone) == 1 && !m_page->IsPageCheckRunning(); }, 30000));
        m_driver->PumpUntilIdle();
        std::lock_guard<std::mutex> hold(*lock);
        return *reports;
    }
    // The Wi-Fi window closed at once: nothing measured.
    void CloseWifiWindow() {
        m_driver->ExpectModal(IDD_BANDWIDTH, [](CDialog& d) { d.EndDialog(IDCANCEL); });
    }
    std::string SelectedDevice() {
        CTreeCtrl& tree = m_page->DeviceTree();
        return tree.GetItemText(tree.GetSelectedItem()).str();
    }
};

TEST_F(BatchCheck, TheWindowWalksEveryDeviceAndColoursItsCells) {
    // The third device of the tree (10.99.1.2) has another password.
    std::vector<std::string> lines = corvalatest::ThreeDevices();
    lines[0].replace(lines[0].find("password=morvu462"), 17, "password=other");
    // With autoRunEnable and a workbook the batch still only activates.
    WriteBatchSettings({{"autoRunEnable", "1"}});
    OpenCheckPage(lines);
    int offers = 0;
    m_driver->Prompter().SetResponder([&](mfc::PromptRequest& r) {
        if (r.text == kTalkOffer) {
            return ++offers == 1 ? IDYES : MB_TIMEDOUT;
        }
        return r.text == kListen || r.text == kTalk || r.text == kNext
                   ? IDYES
                   : mfc::FirstButtonResult(r.style);
    });
    std::vector<std::string> measuredFrom;
    for (int i = 0; i < 2; ++i) {
        m_driver->ExpectModal(IDD_BANDWIDTH, [&](CDialog& d) {
            measuredFrom.push_back(SelectedDevice());
            EXPECT_TRUE(MeasureFrom(d, measuredFrom.back())) << measuredFrom.back();
        });
    }

    std::vector<std::vector<int>> states(3);
    std::vector<std::vector<std::string>> texts(3);
    m_driver->ExpectModal(IDD_AUTO_CHECK, [&](CDialog& d) {
        auto& window = static_cast<CDlgAutoCheck&>(d);
        auto& list = *static_cast<CListCtrl*>(d.GetDlgItem(IDC_ACHK_LIST));
        ASSERT_EQ(list.GetItemCount(), 3);
        ASSERT_TRUE(m_driver->Click(d, IDC_ACHK_START));
        ASSERT_TRUE(m_driver->PumpUntil(
            [&] { return Asked(kDone) == 1 && !m_page->IsPageCheckRunning(); }, 90000));
        m_driver->PumpUntilIdle();
        for (int row = 0; row < 3; ++row) {
            for (int c = 0; c < CDlgAutoCheck::kColumns; ++c) {
                states[row].push_back(window.CellState(row, c));
                texts[row].push_back(list.GetItemText(row, c).str());
            }
        }
        ScreenshotOf(d, "corvala_batch_check.png");
        QImage shot = corvalatest::LoadShot("corvala_batch_check.png");
        CRect listRect;
        list.GetWindowRect(&listRect);
        d.ScreenToClient(&listRect);
        auto share = [&](int row, int column, int state) {
            CRect cell;
            list.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
            cell.DeflateRect(2, 2);
            cell.OffsetRect(listRect.left, listRect.top);
            COLORREF c = QCHELPER::CheckStateColour(state);
            return corvalatest::ShareOfColour(shot, cell,
                                              qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        };
        EXPECT_GT(share(0, 2, PASS), 0.5);
        EXPECT_GT(share(0, 5, FAIL), 0.3);  // with its text
        EXPECT_GT(share(2, 7, FAIL), 0.5);
        d.SendMessage(WM_CLOSE);
        EXPECT_FALSE(d.IsModal());
    });
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUTO_CHECK));
    m_driver->PumpUntilIdle();

    // The two reachable devices measured, each from its own address.
    EXPECT_EQ(measuredFrom, (std::vector<std::string>{"10.99.0.10", "10.99.1.1"}));
    const std::vector<int> reached = {IGNORE, IGNORE, PASS, PASS, PASS, FAIL, FAIL, PASS};
    EXPECT_EQ(states[0], reached);
    EXPECT_EQ(states[1], reached);
    EXPECT_EQ(states[2], (std::vector<int>{IGNORE, IGNORE, FAIL, FAIL, FAIL, FAIL, FAIL, FAIL}));
    for (int row = 0; row < 2; ++row) {
        std::vector<std::string> expected = {
            std::to_string(row), measuredFrom[row], "", "", "", "不支持",
            kNoStorage,          texts[row][7]};
        EXPECT_EQ(texts[row], expected);
        double rate = std::atof(texts[row][7].c_str());
        EXPECT_TRUE(rate > 10.0 && rate < 40.0) << texts[row][7];
        EXPECT_NE(texts[row][7].find(" Mbits/sec"), std::string::npos) << texts[row][7];
    }
    EXPECT_EQ(texts[2], (std::vector<std::string>{"2", "10.99.1.2", "", "", "", "", "", ""}));

    // Row 0 talked, row 1 let the offer time out; nothing reached the PTZ
    // head, so that question never came; two next-device questions.
    EXPECT_EQ(Asked(kListen), 2);
    EXPECT_EQ(Asked(kTalk), 1);
    EXPECT_EQ(Asked(kPtzQuestion), 0);
    EXPECT_EQ(Asked(kNext), 2);
    for (const mfc::PromptRequest& p : Prompts()) {
        if (p.text == kTalkOffer) {
            EXPECT_EQ(p.timeoutMs, 3000u);
            EXPECT_EQ(p.style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
            EXPECT_EQ(p.caption, "提示");
        }
    }
    EXPECT_EQ(offers, 2);
    // The third login failed with the page's box: no check of one device runs.
    int loginBoxes = 0;
    for (const mfc::PromptRequest& p : Prompts()) {
        loginBoxes += p.caption == "Login" ? 1 : 0;
    }
    EXPECT_EQ(loginBoxes, 1);
    EXPECT_EQ(Asked("自动化测试还没结束,请稍后!"), 0);
    EXPECT_EQ(g_AutoCheckResult.Get(kCheckStarted), 0);
    officetest::Cells cells = officetest::openpyxlCells(m_book);
    EXPECT_EQ(corvalatest::RowTexts(cells, 2, 2), (std::vector<std::string>{"", ""}));
}

TEST_F(BatchCheck, TheSelectedDeviceAloneWithTheNetworkFirst) {
    WriteBatchSettings(
        {{"singleCheck", "1"}, {"bandwidthPreproccess", "1"}, {"bandwidthWaitTime", "300"}});
    OpenCheckPage();
    ASSERT_EQ(m_page->SingleCheck(), 1);
    m_page->DeviceTree().SelectItem(TreeItem(1));
    m_driver->Prompter().SetResponder([](mfc::PromptRequest& r) {
        return r.text == kListen ? IDNO : mfc::FirstButtonResult(r.style);
    });
    // The window lists the selected device alone.
    CDlgAutoCheck window(m_page.get());
    m_driver->RunModal(window, [&](CDialog& d) {
        auto& list = *static_cast<CListCtrl*>(d.GetDlgItem(IDC_ACHK_LIST));
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(list.GetItemText(0, 0).str(), "0");
        EXPECT_EQ(list.GetItemText(0, 1).str(), "10.99.1.1");
        d.SendMessage(WM_CLOSE);
    });
    CloseWifiWindow();

    std::vector<Report> reports = RunRecorded();
    const std::vector<Report> expected = {
        {0, 2, CHECKING, "登录中..."},
        {0, 2, PASS, kNull},
        {0, 3, CHECKING, "打开视频..."},
        {0, 3, PASS, kNull},
        {0, 4, CHECKING, "广播测试..."},
        {0, 4, FAIL, kNoBroadcast},
        {0, 4, CHECKING, "监听测试..."},
        {0, 4, FAIL, "监听异常"},
        {0, 7, CHECKING, "测试中..."},
        {0, 5, CHECKING, "测试中..."},
        {0, 5, CHECKING, "云台->上"},
        {0, 5, CHECKING, "云台->下"},
        {0, 5, CHECKING, "云台->左"},
        {0, 5, CHECKING, "云台->右"},
        {0, 5, FAIL, "不支持"},
        {0, 6, CHECKING, kNull},
        {0, 6, FAIL, kNoStorage},
        {0, 7, CHECKING, "获取结果..."},
        {0, 7, FAIL, ""},
    };
    EXPECT_EQ(reports, expected);
    // The listen No skipped the talk offer; one device, no next question.
    EXPECT_EQ(Asked(kTalkOffer), 0);
    EXPECT_EQ(Asked(kNext), 0);
    // The walked device stays logged in.
    EXPECT_EQ(SelectedDevice(), "10.99.1.1");
    EXPECT_NE(m_page->GetLoginHandle(), 0);
}

TEST_F(BatchCheck, NoToTheNextDeviceEndsTheWalk) {
    WriteBatchSettings({{"bandwidthWaitTime", "300"}});
    OpenCheckPage();
    m_driver->Prompter().SetResponder([](mfc::PromptRequest& r) {
        return r.text == kNext || r.text == kTalkOffer ? IDNO : IDYES;
    });
    CloseWifiWindow();

    std::vector<Report> reports = RunRecorded();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Report(-1, 0, 0, kNull));
    for (size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_EQ(std::get<0>(reports[i]), 0) << i;
    }
    // The network countdown of the walk without pre-processing.
    std::vector<std::string> network;
    for (const Report& r : reports) {
        if (std::get<1>(r) == 7) {
            network.push_back(std::get<3>(r));
        }
    }
    ASSERT_EQ(network.size(), 18u);
    EXPECT_EQ(network[0], "测试中...");
    EXPECT_EQ(network[1], "测试中(14)...");
    EXPECT_EQ(network[15], "测试中(0)...");
    EXPECT_EQ(network[16], "获取结果...");
    EXPECT_EQ(Asked(kNext), 1);
    EXPECT_EQ(SelectedDevice(), "10.99.0.10");
}

}  // namespace
