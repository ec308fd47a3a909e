#pragma once

// The Wi-Fi throughput test (dialog 137, "WIFI测试"): runs an iperf 2 server
// ("iperfq" beside the program, "-s -p 0 -i 1 -p 5001 -f m"), shows its
// output, and hands each rate the device under test sends at to the page's
// signal field 1047; with a duration it averages that many one-second
// reports, posts WM_BANDWIDTH_RESULT to the page, signals the check event
// and closes. In automatic mode the summary of a 15-second client run also
// ends it. The request that should make the device start its iperf client
// goes through QELSDK_CheckBandwidth, which the device library does not
// forward: the device runs "iperf -c <station> -p 5001 -i 1" itself.
//
// Threads: the UI thread runs the dialog. The server thread starts iperf,
// reads its output and posts complete lines to the dialog; every window and
// every counter is touched on the UI thread only. The dialog's window
// destruction stops the server thread (nothing it does waits on the UI
// thread), ends iperf (SIGTERM, SIGKILL after 1 s) and reaps it.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mfc/Mfc.h"
#include "prodtest/DeviceContext.h"
#include "prodtest/IperfOutput.h"

// The one-shot retry of the start request.
constexpr UINT_PTR TIMER_BANDWIDTH_RETRY = 120;
constexpr UINT kBandwidthRetryMs = 1300;

// The 52-byte request of QELSDK_CheckBandwidth: the device's port and address.
struct BandwidthRequest {
    uint32_t port;  // the search record's first field
    char ip[16];    // the search record's address text (payload offset 8)
    uint8_t zero[32];
};
static_assert(sizeof(BandwidthRequest) == 52, "bandwidth request size");

class CDlgBandwidth : public CDialogEx {
public:
    // parent: the page whose field 1047 shows the rates and that gets
    // WM_BANDWIDTH_RESULT.
    explicit CDlgBandwidth(CWnd* parent = nullptr);
    ~CDlgBandwidth() override;

    // Set by the page before DoModal.
    void SetDevice(QCHELPER::DeviceContextPtr device) { m_device = std::move(device); }
    void SetAutoMode(uint32_t autoMode) { m_autoMode = autoMode; }
    // The page's check event (not owned); signalled when the result is known.
    void SetCheckEvent(HANDLE event) { m_checkEvent = event; }
    // Number of one-second reports to average; 0: show each one, no average.
    void SetDuration(uint32_t seconds) { m_duration = seconds; }

    // The iperf server's process id while it runs (0 before and after); any thread.
    pid_t ServerPid() const { return m_serverPid; }
    // How many start requests (button 1089) were made.
    int StartRequests() const { return m_startRequests; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadCaptions();
    void StartServerThread();
    void StopServerThread();
    // The server thread: iperf's output into lines for the UI thread.
    void RunServer(HWND dialog);
    void OnStart();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    // Takes the lines the server thread queued (posted WM_IPERF_LINES).
    LRESULT OnServerLines(WPARAM, LPARAM);
    // One line of iperf's output: echo, rate, average, summary.
    void OnServerOutput(const std::string& line);
    // Appends text at the end of the output box and scrolls it down.
    void AppendOutput(const std::string& text);
    // Sets the page's signal field.
    void ShowSignal(const std::string& text);

    CEdit m_output;  // 1088
    QCHELPER::DeviceContextPtr m_device;
    uint32_t m_autoMode = 0;
    uint32_t m_measurementSeen = 0;
    HANDLE m_checkEvent = nullptr;
    uint32_t m_duration = 0;
    std::thread m_serverThread;
    std::atomic<bool> m_stop{false};
    uint32_t m_linesLeft = 0;
    double m_sum = 0.0;
    bool m_echo = true;

    std::mutex m_linesLock;
    std::deque<std::string> m_lines;  // @GuardedBy m_linesLock: lines for the UI thread
    std::unique_ptr<QCHELPER::CIperfConnections> m_connections;
    std::atomic<pid_t> m_serverPid{0};
    int m_startRequests = 0;
    bool m_startNoteShown = false;

    DECLARE_MESSAGE_MAP()
};
