#include "prodtest/CDlgBandwidth.h"

#include <Poco/String.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "platform/mfc/UiWait.h"
#include "platform/win32/CChildProcess.h"
#include "platform/win32/WinBase.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/LangText.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

// Posted by the server thread: lines wait in the dialog's queue.
constexpr UINT WM_IPERF_LINES = WM_APP + 1;

constexpr const char* kServerProgram = "iperfq";
constexpr int kReadBytes = 1023;
constexpr int kPollMs = 100;           // the server loop's wait for output
constexpr int kTerminateMs = 1000;     // iperf's time to end on SIGTERM
constexpr std::size_t kValueSkip = 7;  // "MBytes" and the character after it

}  // namespace

BEGIN_MESSAGE_MAP(CDlgBandwidth, CDialogEx)
ON_BN_CLICKED(IDC_BANDWIDTH_START, &CDlgBandwidth::OnStart)
ON_MESSAGE(WM_IPERF_LINES, &CDlgBandwidth::OnServerLines)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgBandwidth::CDlgBandwidth(CWnd* parent) : CDialogEx(IDD_BANDWIDTH, parent) {}

CDlgBandwidth::~CDlgBandwidth() {
    StopServerThread();
}

void CDlgBandwidth::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BANDWIDTH_OUTPUT, m_output);
}

BOOL CDlgBandwidth::OnInitDialog() {
    CDialogEx::OnInitDialog();
    LoadCaptions();
    m_output.SetSel(0x7FFF, 0x7FFF);
    std::string address = m_device ? QCHELPER::DeviceAddress(m_device->record) : std::string();
    m_connections = std::make_unique<QCHELPER::CIperfConnections>(address);
    StartServerThread();
    if (m_autoMode != 0 || m_duration > 0) {
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BANDWIDTH_START, BN_CLICKED), 0);
        SetTimer(TIMER_BANDWIDTH_RETRY, kBandwidthRetryMs);
    }
    return TRUE;
}

void CDlgBandwidth::LoadCaptions() {
    std::string language = ReadLanguageSetting();
    if (language.empty()) {
        return;  // the resource's texts stay
    }
    std::string file = g_ModuleDir + language;
    SetWindowText(QCHELPER::ReadIniText("bandwidth", "caption", file).c_str());
    SetDlgItemText(IDC_BANDWIDTH_START,
                   QCHELPER::ReadIniText("bandwidth", "btnStart", file).c_str());
}

// ---- Server thread ------------------------------------------------------------------------

void CDlgBandwidth::StartServerThread() {
    m_stop = false;
    HWND dialog = m_hWnd;
    m_serverThread = std::thread([this, dialog] { RunServer(dialog); });
}

void CDlgBandwidth::StopServerThread() {
    m_stop = true;
    // The server thread never sends to a window, so the join cannot wait on
    // the UI thread; pumping keeps the layer's other senders served.
    mfc::JoinPumping(m_serverThread);
}

void CDlgBandwidth::RunServer(HWND dialog) {
    std::string path = QCHELPER::GetModuleFileName();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        ORLEX_LOG_ERROR("Wi-Fi test: the program path " << path << " has no folder");
        return;
    }
    std::vector<std::string> argv = {path.substr(0, slash + 1) + kServerProgram,
                                     "-s",
                                     "-p",
                                     "0",
                                     "-i",
                                     "1",
                                     "-p",
                                     "5001",
                                     "-f",
                                     "m"};
    win32::CChildProcess server;
    if (server.Start(argv, {}, win32::CChildProcess::Errors::OwnPipe) != 0) {
        ORLEX_LOG_ERROR("Wi-Fi test: cannot start " << argv[0]);
        return;
    }
    m_serverPid = server.Pid();
    QCHELPER::CLineSplitter output;
    QCHELPER::CLineSplitter errors;
    char buffer[kReadBytes + 1];
    std::vector<std::string> lines;
    while (!m_stop) {
        std::vector<std::string> errorLines;
        int e = server.ReadErrors(buffer, kReadBytes, 0);
        if (e > 0) {
            errors.Add(buffer, static_cast<std::size_t>(e), errorLines);
            for (const std::string& l : errorLines) {
                ORLEX_LOG_WARNING("iperf: " << l);
            }
        }
        int n = server.Read(buffer, kReadBytes, kPollMs);
        bool ended = n < 0;
        if (ended) {
            ORLEX_LOG_WARNING("Wi-Fi test: the iperf server's output ended");
            std::string last;
            if (output.Flush(last)) {
                lines.push_back(std::move(last));
            }
        } else {
            output.Add(buffer, static_cast<std::size_t>(n), lines);
        }
        if (!lines.empty()) {
            {
                std::lock_guard<std::mutex> lock(m_linesLock);
                for (std::string& l : lines) {
                    m_lines.push_back(std::move(l));
                }
            }
            lines.clear();
            ::PostMessage(dialog, WM_IPERF_LINES, 0, 0);
        }
        if (ended) {
            break;
        }
    }
    server.Terminate(kTerminateMs);
    m_serverPid = 0;
}

// ---- UI thread ----------------------------------------------------------------------------

void CDlgBandwidth::OnDestroy() {
    KillTimer(TIMER_BANDWIDTH_RETRY);
    StopServerThread();
    CDialogEx::OnDestroy();
}

void CDlgBandwidth::OnStart() {
    ++m_startRequests;
    m_measurementSeen = 0;
    m_linesLeft = m_duration;
    m_sum = 0.0;
    m_echo = true;
    BandwidthRequest request;
    std::memset(&request, 0, sizeof request);
    if (m_device) {
        request.port = m_device->record.payload.port;
        std::memcpy(request.ip, m_device->record.payload.ip, sizeof request.ip);
    }
    QELSDK_CheckBandwidth(&request, 0, 0, 0);
    if (!m_startNoteShown) {
        // The device library accepts the request and sends nothing.
        m_startNoteShown = true;
        AppendOutput(GetLangTextOr("bandwidth", "txtNoStartRequest",
                                   "测速请求不会发往设备:请在设备上启动 iperf 客户端,"
                                   "连接本机的 5001 端口 (iperf -c <本机地址> -p 5001 -i 1)。") +
                     "\r\n");
    }
}

void CDlgBandwidth::OnTimer(UINT_PTR id) {
    if (id == TIMER_BANDWIDTH_RETRY) {
        KillTimer(TIMER_BANDWIDTH_RETRY);
        if (m_measurementSeen == 0) {
            PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BANDWIDTH_START, BN_CLICKED), 0);
        }
        return;
    }
    CDialogEx::OnTimer(id);
}

LRESULT CDlgBandwidth::OnServerLines(WPARAM, LPARAM) {
    std::deque<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m_linesLock);
        lines.swap(m_lines);
    }
    for (const std::string& line : lines) {
        OnServerOutput(line);
    }
    return 0;
}

void CDlgBandwidth::OnServerOutput(const std::string& line) {
    QCHELPER::IperfLine kind = m_connections->Classify(line);
    std::size_t mbytes = line.find("MBytes");
    if (m_echo) {
        std::string echo = QCHELPER::AnsiToUtf8(line);
        if (kind == QCHELPER::IperfLine::ForeignReport && mbytes != std::string::npos) {
            echo +=
                "    " + GetLangTextOr("bandwidth", "txtIgnored", "(已忽略:不是被测设备的连接)");
        }
        AppendOutput(echo + "\r\n");
    }
    // Only the device's own connection measures the device.
    if (kind != QCHELPER::IperfLine::DeviceReport || mbytes == std::string::npos) {
        return;
    }
    m_measurementSeen = 1;
    std::string value =
        mbytes + kValueSkip < line.size() ? Poco::trim(line.substr(mbytes + kValueSkip)) : "";
    if (m_duration == 0) {
        ShowSignal(value);
    } else if (m_linesLeft > 0) {
        std::size_t unit = value.find("Mbits/sec");
        if (unit != std::string::npos) {
            m_sum += std::strtod(Poco::trim(value.substr(0, unit)).c_str(), nullptr);
            --m_linesLeft;
            ShowSignal(value);
            if (m_linesLeft == 0) {
                char average[64];
                std::snprintf(average, sizeof average, "%.1f Mbits/sec", m_sum / m_duration);
                char summary[160];
                std::snprintf(summary, sizeof summary,
                              "\r\n***** Time:%u(s), AvgValue:%s *****\r\n\r\n", m_duration,
                              average);
                AppendOutput(summary);
                ShowSignal(average);
                if (CWnd* page = GetParent()) {
                    page->PostMessage(WM_BANDWIDTH_RESULT, 0, 0);
                }
                if (m_checkEvent) {
                    ::SetEvent(m_checkEvent);
                }
                PostMessage(WM_CLOSE);
                m_echo = false;
            }
        }
    }
    if (m_autoMode != 0 && QCHELPER::IsFifteenSecondSummary(line)) {
        if (m_checkEvent) {
            ::SetEvent(m_checkEvent);
        }
        PostMessage(WM_CLOSE);
    }
}

void CDlgBandwidth::AppendOutput(const std::string& text) {
    if (!m_output.GetSafeHwnd()) {
        return;
    }
    int end = m_output.GetWindowTextLength();
    m_output.SetSel(end, -1);
    m_output.SetFocus();
    m_output.ReplaceSel(text.c_str());
    m_output.LineScroll(m_output.GetLineCount());
}

void CDlgBandwidth::ShowSignal(const std::string& text) {
    if (CWnd* page = GetParent()) {
        page->SetDlgItemText(IDC_WIFI_SIGNAL, text.c_str());
    }
}
