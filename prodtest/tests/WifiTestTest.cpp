// The Wi-Fi throughput test against a real iperf 2 client that the test
// starts in the device's namespace (camclient's QELSDK_CheckBandwidth sends
// nothing): the page's own measurement averaged into the result workbook,
// the automatic mode's end at the 15-second summary with another host's
// connection ignored, the repeated start request, and iperf ended with the
// dialog.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "IperfStation.h"
#include "platform/win32/WinBase.h"
#include "prodtest/CDlgBandwidth.h"
#include "prodtest/ResultWorkbook.h"
#include "prodtest/Resource.h"

namespace {

using mfc::CUiDriver;
using orlextest::NetnsLab;

// The rate of a signal text "21.0 Mbits/sec"; -1 for another text.
double RateOf(const std::string& text) {
    double rate = -1;
    char unit[16] = {};
    if (std::sscanf(text.c_str(), "%lf %15s", &rate, unit) != 2 ||
        std::string(unit) != "Mbits/sec") {
        return -1;
    }
    return rate;
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class WifiTest : public corvalatest::IperfStationTest {
protected:
    // An iperf client in the device's namespace sending at rate for seconds,
    // from bind (empty: the device's own address).
    void StartClient(int seconds, const std::string& rate, const std::string& bind = {}) {
        // Its own reports go to a file: the server's are the ones judged.
        std::vector<std::string> args = {"-c", NetnsLab::stationAddr(),
                                         "-p", "5001",
                                         "-t", std::to_string(seconds),
                                         "-i", "1",
                                         "-b", rate,
                                         "-o", m_folder->path() + "/client.txt"};
        if (!bind.empty()) {
            args.insert(args.end(), {"-B", bind});
        }
        ASSERT_GT(StartIperf(args), 0);
    }
    void OpenPageAlone() {
        corvalatest::PrepareProgramAlone();
        m_page = std::make_unique<corvalatest::TestPage>();
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION));
        m_driver->PumpUntilIdle();
    }
    // The device under test at the device namespace's own address.
    static QCHELPER::DeviceContextPtr Device() {
        QELSDK::QELDEVSEARCHINFOREQ record{};
        record.payload.port = 9008;
        std::string ip = NetnsLab::deviceAddr(0);
        std::memcpy(record.payload.ip, ip.data(), ip.size());
        return QCHELPER::MakeDeviceContext(record);
    }
};

TEST_F(WifiTest, APageMeasurementIsAveragedAndLandsInTheResultWorkbook) {
    StartStation();
    OpenPage(0);  // cam-b, at the device namespace's own address
    ASSERT_NE(m_page->GetLoginHandle(), 0);
    m_office = std::make_unique<corvalatest::OfficeRegistration>();
    ASSERT_TRUE(m_office->ok());
    const std::string book = m_folder->path() + "/wifi.xlsx";
    corvalatest::MakeWorkbook(book, {"MAC", "Wi-Fi"});
    // "保存结果" with a workbook: the test averages bandwidthCheckTime (3) reports.
    m_driver->Prompter().Answer(IDOK, book);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SAVE_RESULT));
    ASSERT_EQ(QCHELPER::GetResultWorkbookPath(), book);
    ::ResetEvent(m_page->CheckEvent());

    std::string output;
    m_driver->ExpectModal([&](CDialog& dialog) {
        EXPECT_EQ(dialog.m_nIDTemplate, IDD_BANDWIDTH);
        ASSERT_TRUE(WaitForServer(dialog)) << CUiDriver::Text(dialog, IDC_BANDWIDTH_OUTPUT).str();
        StartClient(4, "20M");
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !m_page->SignalTexts().empty(); }, 10000));
        ScreenshotOf(dialog, "corvala_wifi_zh.png");
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !dialog.IsModal(); }, 15000));
        output = CUiDriver::Text(dialog, IDC_BANDWIDTH_OUTPUT).str();
    });
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_WIFI_TEST));
    // Lines that come after the average change nothing.
    m_driver->PumpUntil([] { return false; }, 1500);

    // Three measured rates, then their average.
    const std::vector<std::string>& shown = m_page->SignalTexts();
    ASSERT_EQ(shown.size(), 4u) << output;
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        double rate = RateOf(shown[i]);
        EXPECT_GT(rate, 10.0) << shown[i];
        EXPECT_LT(rate, 40.0) << shown[i];
        sum += rate;
    }
    char average[32];
    std::snprintf(average, sizeof average, "%.1f Mbits/sec", sum / 3);
    EXPECT_EQ(shown[3], average);
    EXPECT_EQ(Text(IDC_WIFI_SIGNAL), average);
    EXPECT_NE(output.find(std::string("***** Time:3(s), AvgValue:") + average + " *****"),
              std::string::npos)
        << output;
    EXPECT_EQ(m_page->m_bandwidthResults, 1);
    EXPECT_EQ(::WaitForSingleObject(m_page->CheckEvent(), 0), WAIT_OBJECT_0);
    // The Wi-Fi row: the unit's MAC and the average, read by openpyxl.
    officetest::Cells cells = officetest::openpyxlCells(book);
    EXPECT_EQ(corvalatest::RowTexts(cells, 2, 2),
              (std::vector<std::string>{"02-00-00-00-00-0B", average}));
    EXPECT_EQ(corvalatest::RowTexts(cells, 3, 2), (std::vector<std::string>{"", ""}));
}

TEST_F(WifiTest, AutomaticModeEndsAtTheSummaryAndCountsOnlyTheDevice) {
    OpenPageAlone();
    HANDLE event = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
    CDlgBandwidth dialog(m_page.get());
    dialog.SetDevice(Device());
    dialog.SetAutoMode(1);
    dialog.SetCheckEvent(event);
    dialog.SetDuration(0);
    std::string output;
    auto started = std::chrono::steady_clock::now();
    auto ended = started;
    m_driver->RunModal(dialog, [&](CDialog& d) {
        ASSERT_TRUE(WaitForServer(d)) << CUiDriver::Text(d, IDC_BANDWIDTH_OUTPUT).str();
        started = std::chrono::steady_clock::now();
        StartClient(16, "40M");
        // Another host on the station network sends too: not the device.
        StartClient(16, "4M", NetnsLab::extraDeviceAddr(0));
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !d.IsModal(); }, 30000));
        ended = std::chrono::steady_clock::now();
        output = CUiDriver::Text(d, IDC_BANDWIDTH_OUTPUT).str();
    });
    // Closed by the summary of the 16-second run, not before 15 seconds.
    EXPECT_GE(ended - started, std::chrono::seconds(15));
    EXPECT_EQ(::WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ::CloseHandle(event);
    // No averaging: 1047 followed each of the device's own reports only.
    const std::vector<std::string>& shown = m_page->SignalTexts();
    EXPECT_GE(shown.size(), 14u) << output;
    for (const std::string& s : shown) {
        EXPECT_GT(RateOf(s), 20.0) << s;
    }
    EXPECT_EQ(m_page->m_bandwidthResults, 0);
    EXPECT_NE(output.find("connected with " + NetnsLab::extraDeviceAddr(0)), std::string::npos);
    EXPECT_GE(Occurrences(output, "(已忽略:不是被测设备的连接)"), 10) << output;
    EXPECT_EQ(output.find("AvgValue"), std::string::npos);
}

TEST_F(WifiTest, WithoutAClientTheRequestIsRepeatedOnceAndClosingEndsIperf) {
    WriteIni("language", "LangContext", "CorvalaLang_en.ini");
    OpenPageAlone();
    CDlgBandwidth dialog(m_page.get());
    dialog.SetDevice(Device());
    dialog.SetDuration(5);
    pid_t server = 0;
    std::string output;
    m_driver->RunModal(dialog, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "Wi-Fi test");
        EXPECT_EQ(CUiDriver::Text(d, IDC_BANDWIDTH_START).str(), "Start");
        ASSERT_TRUE(WaitForServer(d)) << CUiDriver::Text(d, IDC_BANDWIDTH_OUTPUT).str();
        EXPECT_EQ(dialog.StartRequests(), 1);
        // 1.3 s after opening with no measurement: once more, and only once.
        ASSERT_TRUE(m_driver->PumpUntil([&] { return dialog.StartRequests() == 2; }, 5000));
        m_driver->PumpUntil([] { return false; }, 2000);
        EXPECT_EQ(dialog.StartRequests(), 2);
        output = CUiDriver::Text(d, IDC_BANDWIDTH_OUTPUT).str();
        EXPECT_EQ(Occurrences(output, "start the iperf client on the device"), 1) << output;
        // Closing in the middle of a run.
        StartClient(30, "20M");
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !m_page->SignalTexts().empty(); }, 10000));
        server = dialog.ServerPid();
        EXPECT_GT(server, 0);
        ScreenshotOf(d, "corvala_wifi_en.png");
        d.SendMessage(WM_CLOSE);
    });
    EXPECT_GT(server, 0);
    // The window is gone, and iperf with it (ended and reaped).
    EXPECT_EQ(dialog.ServerPid(), 0);
    EXPECT_EQ(::kill(server, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_LT(m_page->SignalTexts().size(), 5u);
    EXPECT_EQ(m_page->m_bandwidthResults, 0);
}

}  // namespace
