// The alarm list of the alarm dialog and the client alarm linkage. Rows are
// added on the UI thread as the engine hands over alarms; the linkage
// worker only moves the queued records to the control window's inbox and
// posts one WM_ALARM_LINKAGE per record, so live video, recording,
// snapshots, windows and the sound all start on the UI thread.

#include <chrono>
#include <cstring>
#include <system_error>

#include "bedrock/Logging.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/CDlgSUVAInfo.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/dialogs/CDlgAlarm.h"
#include "platform/win32/MMSystem.h"

namespace {

constexpr size_t kMaxRowsBeforeInsert = 100;
constexpr int kLinkageStreamType = 2;
constexpr auto kWorkerPeriod = std::chrono::milliseconds(20);

// The type text id of a message type (0 when the list shows no text).
int TypeTextId(uint32_t type, int channel) {
    switch (type) {
        case 0x2101:
            return 937;
        case 0x2102:
            return 1045;
        case 0x2103:
            return channel < 32 ? 1046 : 944;
        case 0x2104:
            return 1047;
        case 0x2106:
            return 1048;
        case 0x2107:
            return 1049;
        case 0x2108:
            return 945;
        case 0x210A:
            return 942;
        case 0x210E:
            return 944;
        default:
            break;
    }
    if (type >= 0x210F && type <= 0x2116) {
        return 1037 + static_cast<int>(type - 0x210F);  // tracking .. spray paint
    }
    if (type == 0x2117) {
        return 1036;
    }
    return 0;
}

bool PaneIsFree(const tagPaneState& p) {
    return p.playHandle == 0 && p.remotePlayHandle == 0 && !(p.localPlayback && p.localPort >= 0);
}

}  // namespace

CDlgAlarm& CKQ410Ctrl::AlarmDialog() {
    if (!m_dlgAlarm) {
        auto dialog = std::make_unique<CDlgAlarm>();
        dialog->SetOwner(this);
        m_dlgAlarm = std::move(dialog);
    }
    return static_cast<CDlgAlarm&>(*m_dlgAlarm);
}

long CKQ410Ctrl::ShowAlarmDlg() {
    CDlgAlarm& dialog = AlarmDialog();
    if (dialog.GetSafeHwnd() == nullptr) {
        dialog.SetOwner(this);
        if (!dialog.Create(CDlgAlarm::IDD, this)) {
            return 1;  // nothing shown
        }
        // The device information of the login the dialog holds (zeros when unknown).
        SDK_DEVICEINFO info{};
        m_engine->GetDeviceInfoCopy(dialog.Login(), &info);
        dialog.SetDeviceInfo(info);
    }
    dialog.ArrangeAlarmRows();
    dialog.ShowWindow(SW_SHOW);
    if (CDlgSUVAInfo* statistics = CCtl::AnalysisDialogInstance()) {
        if (statistics->GetSafeHwnd() != nullptr) {
            statistics->ShowWindow(SW_SHOW);
        }
    }
    return 1;
}

bool CKQ410Ctrl::GetLinkSwitch(LinkSwitch which) const {
    switch (which) {
        case kLinkRecord:
            return m_linkRecord != 0;
        case kLinkSnapshot:
            return m_linkSnapshot != 0;
        case kLinkOpenVideo:
            return m_linkOpenVideo != 0;
        case kLinkShowAlarm:
            return m_linkShowAlarm != 0;
        case kLinkSound:
            return m_linkSound != 0;
    }
    return false;
}

void CKQ410Ctrl::SetLinkSwitch(LinkSwitch which, bool on) {
    const uint8_t value = on ? 1 : 0;
    switch (which) {
        case kLinkRecord:
            m_linkRecord = value;
            break;
        case kLinkSnapshot:
            m_linkSnapshot = value;
            break;
        case kLinkOpenVideo:
            m_linkOpenVideo = value;
            break;
        case kLinkShowAlarm:
            m_linkShowAlarm = value;
            break;
        case kLinkSound:
            m_linkSound = value;
            break;
    }
}

CString CKQ410Ctrl::AlarmTypeText(const tagAlarmEventForDVR& record) {
    if (record.type >= 0x2118 && record.type <= 0x211D) {
        const int level = 917 + static_cast<int>(record.type - 0x2118);
        return GetLangTextById(1035) + "(" + GetLangTextById(level) + ")";
    }
    const int id = TypeTextId(record.type, record.channel);
    return id == 0 ? CString() : GetLangTextById(id);
}

CString CKQ410Ctrl::AlarmChannelText(const tagAlarmEventForDVR& record) {
    CString text;
    if (record.type == 0x2106) {
        return text;
    }
    text.Format("%d", record.type == 0x210E ? record.channel : record.channel + 1);
    return text;
}

void CKQ410Ctrl::OnAlarm(const tagAlarmEventForDVR* record) {
    if (record == nullptr || !m_dlgAlarm || m_dlgAlarm->GetSafeHwnd() == nullptr) {
        return;
    }
    if (!m_worker.joinable()) {
        try {
            StartLinkageWorker(&CKQ410Ctrl::AlarmLinkThread);
        } catch (const std::system_error& e) {
            // Tried again on the next alarm; the row and the record still go in.
            ORLEX_LOG_WARNING("alarm linkage worker not started: " << e.what());
        }
    }
    if (CListCtrl* list = AlarmDialog().AlarmList()) {
        const int rows = list->GetItemCount();
        if (rows > static_cast<int>(kMaxRowsBeforeInsert)) {
            list->DeleteItem(rows - 1);
        }
        const SYSTEMTIME& t = record->time;
        CString time;
        time.Format("%d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                    t.wSecond);
        CString address;
        StdAnsiToCString(address, std::string(record->address,
                                              strnlen(record->address, sizeof record->address)));
        list->InsertItem(0, time);
        list->SetItemText(0, 1, address);
        list->SetItemText(0, 2, AlarmTypeText(*record));
        list->SetItemText(0, 3, record->state == 2 ? "CLEAR" : "ALARM");
        list->SetItemText(0, 4, AlarmChannelText(*record));
    }
    {
        std::lock_guard<std::mutex> lock(m_alarmQueueLock);
        m_alarmQueue.push_back(*record);
    }
    m_alarmQueued.notify_all();
}

void CKQ410Ctrl::AlarmLinkThread(CKQ410Ctrl& control) {
    const HWND window = control.GetControlWindow();
    std::unique_lock<std::mutex> lock(control.m_alarmQueueLock);
    while (!control.m_stopWorker.load()) {
        const size_t taken = control.m_alarmQueue.size();
        if (taken > 0) {
            control.m_linkageInbox.insert(control.m_linkageInbox.end(),
                                          control.m_alarmQueue.begin(), control.m_alarmQueue.end());
            control.m_alarmQueue.clear();
            lock.unlock();
            for (size_t i = 0; i < taken; ++i) {
                ::PostMessage(window, WM_ALARM_LINKAGE, 0, 0);
            }
            lock.lock();
            continue;
        }
        control.m_alarmQueued.wait_for(lock, kWorkerPeriod, [&control] {
            return control.m_stopWorker.load() || !control.m_alarmQueue.empty();
        });
    }
}

void CKQ410Ctrl::OnLinkagePosted() {
    tagAlarmEventForDVR record{};
    {
        std::lock_guard<std::mutex> lock(m_alarmQueueLock);
        if (m_linkageInbox.empty()) {
            return;
        }
        record = m_linkageInbox.front();
        m_linkageInbox.pop_front();
    }
    ++m_linkedCount;
    RunAlarmLinkage(record);
}

void CKQ410Ctrl::RunAlarmLinkage(const tagAlarmEventForDVR& record) {
    if (!m_dlgAlarm || m_dlgAlarm->GetSafeHwnd() == nullptr) {
        return;  // linkage runs only while the alarm dialog has a window
    }
    if (m_linkShowAlarm != 0) {
        m_dlgAlarm->ShowWindow(SW_SHOW);
    }
    if (m_linkOpenVideo != 0) {
        for (int pane = 0; pane < kPaneCount; ++pane) {
            if (PaneIsFree(*m_engine->GetPane(pane))) {
                m_engine->RealPlay(pane, record.login, record.channel, kLinkageStreamType,
                                   static_cast<int>(m_nNetMode));
                break;
            }
        }
        int found = 0;
        int pane = -1;
        if (m_linkRecord != 0) {
            m_engine->FindLivePane(record.login, record.channel, &found, &pane);
            if (found != 0) {
                m_engine->ToggleRecord(pane, true);
            }
        }
        if (m_linkSnapshot != 0) {
            found = 0;
            m_engine->FindLivePane(record.login, record.channel, &found, &pane);
            if (found != 0) {
                m_engine->CaptureChecked(pane, true);
            }
        }
    }
    if (m_linkSound != 0 && !m_alarmSoundFile.IsEmpty()) {
        std::string path;
        CStringToStdUtf8(m_alarmSoundFile, path);
        // A new sound replaces one still playing; a busy device skips it.
        ::PlaySound(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NOWAIT | SND_NODEFAULT);
    }
}
