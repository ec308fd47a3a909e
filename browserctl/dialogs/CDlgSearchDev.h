#pragma once

// The LAN device search dialog (dialog 343): finds devices on the local
// network with the probes of CLanProbes on a worker thread (the filter
// chooses which; the caller's device offers them through ability 41) and
// lists them when the worker is done. The decoder and remote-channel pages
// run it modally to pick a device: after IDOK the outputs hold the chosen
// row's address, port, probe kind and service path. Button 3 starts a
// search, or stops a running one without listing. UI thread; the worker
// only writes the records and posts WM_SEARCH_DONE.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/dialogs/LanProbes.h"
#include "browserctl/pages/engine/CDlgCfgBase.h"

class KQ410_API CDlgSearchDev : public CDlgCfgBase {
public:
    static constexpr UINT IDD = 343;
    static constexpr int kSearchButton = 3;
    static constexpr int kList = 302;
    static constexpr int kFilter = 305;
    static constexpr UINT WM_SEARCH_DONE = WM_USER + 1;
    // Filter bits and the ability-41 bits (word at 2) that offer them.
    static constexpr int kBroadcastBit = 1;
    static constexpr int kHdsBit = 2;
    static constexpr int kWsdBit = 4;

    explicit CDlgSearchDev(CWnd* parent = nullptr);
    ~CDlgSearchDev() override;

    // Set by the caller before DoModal: SetLogin, SetControl (the base's);
    // the probes' settings (default: the program's settings).
    lansearch::LanProbeSettings m_settings;

    // Outputs after IDOK.
    CString m_address;
    CString m_port;
    int m_kind = 0;
    CString m_extra;

    // ---- what the tests read ----
    bool Searching() const { return m_searching.load(); }
    bool WorkerRunning() const { return m_worker.joinable(); }
    int ProbeMask() const { return m_mask; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnSearchButton();
    void OnRowDblClk(NMHDR* header, LRESULT* result);
    LRESULT OnSearchDone(WPARAM, LPARAM);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CString Key(const char* key) const;
    void StopWorker();
    void SearchThreadProc(int mask);
    void TakeSelection();

    std::unique_ptr<lansearch::CLanProbes> m_probes;
    int m_mask = 0;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_searching{false};
};
