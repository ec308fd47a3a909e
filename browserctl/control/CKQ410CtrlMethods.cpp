// The script methods and the get/set properties of the control. Each is a
// thin step into the device engine on the UI thread; results are 1 or 0
// unless a method says otherwise. The rows whose dialogs, queues and
// snapshots are built with the login-queue and record-dialog windows answer
// their failure value here.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/DefaultLogins.h"
#include "browserctl/core/TextConvert.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/WinUser.h"
#include "platform/win32/WinBase.h"

namespace {

long Ok(int engineResult) {
    return engineResult == 1 ? 1 : 0;
}

SDK_TIME TimeOf(const long parts[6]) {
    SDK_TIME t{};
    t.year = static_cast<int32_t>(parts[0]);
    t.month = static_cast<int32_t>(parts[1]);
    t.day = static_cast<int32_t>(parts[2]);
    t.hour = static_cast<int32_t>(parts[3]);
    t.minute = static_cast<int32_t>(parts[4]);
    t.second = static_cast<int32_t>(parts[5]);
    return t;
}

std::string Utf8(const CString& text) {
    std::string out;
    CStringToStdUtf8(text, out);
    return out;
}

// A dotted IPv4 address (what a local record folder is named by).
bool IsDottedAddress(const std::string& text) {
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    char tail = 0;
    return std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) == 4 && a < 256 &&
           b < 256 && c < 256 && d < 256;
}

bool EndsWithNoCase(const CString& text, const char* suffix) {
    const std::string s = text.str();
    const size_t n = std::strlen(suffix);
    if (s.size() < n) {
        return false;
    }
    return strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

}  // namespace

int CKQ410Ctrl::ViewPane() const {
    return m_iViewWnd >= 1 && m_iViewWnd <= kPaneCount ? static_cast<int>(m_iViewWnd - 1) : -1;
}

// ---- login and device ----

long CKQ410Ctrl::Logout() {
    StopVideoAll();
    for (auto* dialog : {&m_dlgAlarm, &m_dlgRRecFile, &m_dlgPTZAdvCfg}) {
        if (*dialog && (*dialog)->GetSafeHwnd()) {
            (*dialog)->DestroyWindow();
        }
    }
    return LogoutDevice(m_iID);
}

long CKQ410Ctrl::RefreshCtrl() {
    m_engine->StopAll(0, 0);
    Logout();
    return 1;
}

long CKQ410Ctrl::UnInit() {
    RefreshCtrl();
    ::Sleep(100);
    return 1;
}

long CKQ410Ctrl::Init() {
    return 1;
}

long CKQ410Ctrl::ChangeMode() {
    return 0;
}

long CKQ410Ctrl::RebootDevice() {
    return Ok(m_engine->RebootDevice(static_cast<int>(m_iID)));
}

long CKQ410Ctrl::DefaultConfigDev() {
    return Ok(m_engine->RestoreDefaults(static_cast<int>(m_iID), static_cast<int>(0x80000000u)));
}

CString CKQ410Ctrl::GetNetSDKLastErrorStr() {
    tagLangString text;
    if (m_engine->GetLastErrorText(&text) != 1) {
        return CString();
    }
    return CString(text.text.c_str());
}

CString CKQ410Ctrl::GetLastSDKErrorStr() {
    return CString();
}

CString CKQ410Ctrl::GetDevAbility(long login, long type, long, long, const CString&) {
    int returned = 0;
    if (type == 0) {
        unsigned char ability[32] = {0};
        if (m_engine->QueryDevAbility(static_cast<int>(login), 60, ability, sizeof ability,
                                      &returned) == 1 &&
            (ability[0] & 0x04) != 0) {
            return CString("1");
        }
    } else if (type == 1) {
        unsigned char ability[156] = {0};
        if (m_engine->QueryDevAbility(static_cast<int>(login), 55, ability, sizeof ability,
                                      &returned) == 1 &&
            (ability[145] & 0x02) != 0) {
            return CString("1");
        }
    }
    return CString();
}

long CKQ410Ctrl::GetSubStreamCount(long login) {
    unsigned char ability[156] = {0};
    int returned = 0;
    if (m_engine->QueryDevAbility(static_cast<int>(login), 55, ability, sizeof ability,
                                  &returned) == -1) {
        return -1;
    }
    const unsigned word = ability[10] | (ability[11] << 8);
    long count = 0;
    for (unsigned bit : {1U, 3U, 4U, 5U}) {
        count += (word >> bit) & 1U;
    }
    return count;
}

long CKQ410Ctrl::GetDefaultLoginData(const CString& address) {
    tagDefaultLogin entry;
    entry.address = Utf8(address);
    if (entry.address.empty() || entry.address.size() > kLoginFieldMax) {
        return 0;
    }
    // A missing or unreadable file is "not found".
    const bool found = FindDefaultLogin(entry) == 1 && entry.save;
    m_lDefaltSave = found ? 1 : 0;
    if (found) {
        StdUtf8ToCString(m_strDefaultName, entry.user);
    }
    // The saved password never goes back to the page.
    m_strDefaultPassword.Empty();
    return 1;
}

long CKQ410Ctrl::SetDefaultLoginData(const CString& address, long save, const CString& name,
                                     const CString& password) {
    tagDefaultLogin entry;
    entry.address = Utf8(address);
    entry.save = save == 1;
    entry.user = Utf8(name);
    entry.password = Utf8(password);
    const bool valid = !entry.address.empty() && entry.address.size() <= kLoginFieldMax &&
                       !entry.user.empty() && entry.user.size() <= kLoginFieldMax &&
                       entry.password.size() <= kLoginFieldMax;
    const long result = valid ? Ok(StoreDefaultLogin(entry)) : 0;
    std::fill(entry.password.begin(), entry.password.end(), '\0');
    return result;
}

// ---- live view and panes ----

long CKQ410Ctrl::StartView() {
    const int pane = ViewPane();
    if (pane < 0) {
        return 0;
    }
    const int streamType = static_cast<int>(m_iRealType + 2);
    const int channel = static_cast<int>(m_iWndChan[0] - 1);
    if (m_iPlayingBufNum >= 1 && m_iPlayingBufNum <= 50) {
        m_engine->SetPlayBufferCount(static_cast<int>(m_iPlayingBufNum));
    }
    const int result = m_engine->RealPlay(pane, static_cast<int>(m_iID), channel, streamType,
                                          static_cast<int>(m_nNetMode));
    const int count = m_engine->GetSplitPaneCount();
    const int next = count > 0 && pane + 1 < count ? pane + 1 : 0;
    RECT rect;
    if (m_engine->GetPaneRect(next, &rect)) {
        m_engine->SelectPaneAt(rect.left, rect.top);
    }
    return Ok(result);
}

long CKQ410Ctrl::StartViewAll() {
    StopVideoAll();
    const int login = static_cast<int>(m_iID);
    int analog = 0;
    if (m_engine->GetChannelCount(login, &analog) != 1) {
        return 0;
    }
    unsigned char ability41[24] = {0};
    int returned = 0;
    int digital = 0;
    if (m_engine->QueryDevAbility(login, 41, ability41, sizeof ability41, &returned) == 1) {
        digital = ability41[0] | (ability41[1] << 8);
    }
    const bool digitalOnly = m_iRealType == -1;
    const int count = digitalOnly ? digital : analog;
    for (int i = 0; i < kPaneCount && i < count; ++i) {
        const int channel = digitalOnly ? analog + i : i;
        if (m_engine->RealPlay(i, login, channel, 3, static_cast<int>(m_nNetMode)) != 1) {
            return 0;
        }
    }
    return 1;
}

long CKQ410Ctrl::StopVideo() {
    m_engine->StopPane(ViewPane() < 0 ? kPaneCount : ViewPane());
    return 1;
}

long CKQ410Ctrl::RemStopPlayBack() {
    return StopVideo();
}

long CKQ410Ctrl::StopVideoAll() {
    for (int pane = 0; pane < kPaneCount; ++pane) {
        m_engine->StopPaneOfLogin(static_cast<int>(m_iID), pane);
    }
    return 1;
}

long CKQ410Ctrl::StopView() {
    return -1;
}

long CKQ410Ctrl::SetWndSlt() {
    if (m_iSlt == 24) {
        m_iSlt = 25;
    }
    return Ok(m_engine->ChangeSplitMode(static_cast<int>(m_iSlt)));
}

long CKQ410Ctrl::GetCurSelWnd() {
    int pane = -1;
    if (m_engine->GetSelectedPane(&pane) == 1 && pane >= 0 && pane < kPaneCount) {
        m_iCurSelWnd = pane + 1;
        return 1;
    }
    return 0;
}

long CKQ410Ctrl::GetCurSelWndAndCha() {
    int pane = -1;
    int state = -1;
    if (m_engine->GetSelectedPaneState(&pane, &state) != 1) {
        return 0;
    }
    m_iCurSelWnd = pane + 1;
    m_iCurSelWndCha = state + 1;
    return 1;
}

long CKQ410Ctrl::AdjustFluency() {
    if (m_iFluency < 0 || m_iFluency > 6) {
        return 0;
    }
    return Ok(m_engine->AdjustPaneFluency(ViewPane(), static_cast<int>(m_iFluency)));
}

long CKQ410Ctrl::SetPlayingBufNum() {
    return 0;
}

long CKQ410Ctrl::RealPlaySound() {
    return Ok(m_engine->OpenPaneSound(ViewPane()));
}

long CKQ410Ctrl::RealStopSound() {
    return Ok(m_engine->StopPaneSounds(ViewPane()));
}

long CKQ410Ctrl::StartTalk() {
    m_engine->StartTalk(static_cast<int>(m_iID));
    return 1;
}

long CKQ410Ctrl::StopTalk() {
    m_engine->StopTalk(static_cast<int>(m_iID));
    return 1;
}

long CKQ410Ctrl::RemNextVAAlarmFrame() {
    m_engine->SetPaneOption(ViewPane(), 13, nullptr);
    return 0;
}

// ---- snapshots, recording and folders ----

long CKQ410Ctrl::Snapshot() {
    return Ok(m_engine->CapturePicture(ViewPane(), 2, ""));
}

long CKQ410Ctrl::RealStartRecord() {
    return Ok(m_engine->StartRecord(ViewPane()));
}

long CKQ410Ctrl::RealStopRecord() {
    return Ok(m_engine->StopRecord(ViewPane()));
}

// ---- PTZ and picture ----

long CKQ410Ctrl::PTZControl() {
    ORLEX_LOG_DEBUG(m_PTZCmd);
    return Ok(m_engine->PTZControl(static_cast<int>(m_iID), static_cast<int>(m_iChaOpe - 1),
                                   static_cast<int>(m_PTZCmd), static_cast<int>(m_PTZParam)));
}

long CKQ410Ctrl::PTZControlAdv(long login, long channel, long command, long par1, long par2,
                               long par3, long stop) {
    return Ok(m_engine->PTZControlAdv(
        static_cast<int>(login), static_cast<int>(channel - 1), static_cast<int>(command),
        static_cast<int>(par1), static_cast<int>(par2), static_cast<int>(par3), stop != 0 ? 1 : 0));
}

long CKQ410Ctrl::GetImgPar() {
    int v[4] = {0, 0, 0, 0};
    if (m_engine->GetPictureValues(static_cast<int>(m_iID), static_cast<int>(m_iChaOpe - 1), &v[0],
                                   &v[1], &v[2], &v[3]) != 1) {
        return 0;
    }
    m_iBri = v[0];
    m_iHue = v[1];
    m_iCon = v[2];
    m_iSat = v[3];
    return 1;
}

long CKQ410Ctrl::SetImgPar() {
    return Ok(m_engine->SetPictureValues(static_cast<int>(m_iID), static_cast<int>(m_iChaOpe - 1),
                                         static_cast<int>(m_iBri), static_cast<int>(m_iHue),
                                         static_cast<int>(m_iCon), static_cast<int>(m_iSat)));
}

// ---- remote recordings ----

long CKQ410Ctrl::RemFindFileBegin() {
    SDK_TIME from = TimeOf(m_iPBStart);
    SDK_TIME to = TimeOf(m_iPBEnd);
    int find = 0;
    if (m_engine->FindFile(static_cast<int>(m_iID), static_cast<int>(m_iPBChaOpe - 1),
                           static_cast<int>(m_iRecFileType), &from, &to, &find) != 1) {
        return 0;
    }
    m_iRemFindHandle = find;
    return 1;
}

long CKQ410Ctrl::RemFindNextFile() {
    CSDKBase* sdk = m_engine->Sdk();
    if (sdk == nullptr) {
        m_engine->SetLastSDKError(-2);
        return 0;
    }
    if (m_iID == 0) {
        return 0;
    }
    const int index = m_engine->FindDeviceByLogin(static_cast<int>(m_iID));
    const tagDeviceEntry* entry = index < 0 ? nullptr : m_engine->GetDeviceEntry(index);
    if (entry == nullptr || entry->findHandle == 0) {
        return 0;
    }
    SDK_FILEINFO file{};
    bool end = false;
    if (sdk->FindNextFile(entry->findHandle, &file, &end) != 1) {
        return 0;
    }
    if (end) {
        m_sRPBSepcFileName.Empty();
        return 1;
    }
    std::string text;
    if (CCtl::FileRecordToText(text, &file) != 1) {
        return 0;
    }
    CString wide;
    StdAnsiToCString(wide, text);
    if (wide.GetLength() > 1023) {
        wide = wide.Left(1023);
    }
    CString name;
    name.Format("\\%02d:%02d:%02d-%02d:%02d:%02d_", file.startTime.hour, file.startTime.minute,
                file.startTime.second, file.endTime.hour, file.endTime.minute, file.endTime.second);
    m_sRPBSepcFileName = name + wide + ".dav";
    return 1;
}

long CKQ410Ctrl::RemFindFileEnd() {
    CSDKBase* sdk = m_engine->Sdk();
    if (sdk == nullptr) {
        m_engine->SetLastSDKError(-2);
        return 1;
    }
    m_engine->CloseDeviceSearch(static_cast<int>(m_iID));
    return 1;
}

long CKQ410Ctrl::RemPlayBackByTime(long login, long wnd, long channel, long sYear, long sMonth,
                                   long sDay, long sHour, long sMinute, long sSecond, long eYear,
                                   long eMonth, long eDay, long eHour, long eMinute, long eSecond) {
    const long start[6] = {sYear, sMonth, sDay, sHour, sMinute, sSecond};
    const long end[6] = {eYear, eMonth, eDay, eHour, eMinute, eSecond};
    SDK_TIME from = TimeOf(start);
    SDK_TIME to = TimeOf(end);
    int play = 0;
    return Ok(m_engine->RemotePlayByTime(static_cast<int>(wnd - 1), static_cast<int>(login),
                                         static_cast<int>(channel - 1), &from, &to, 0, 0, this,
                                         &play, nullptr));
}

long CKQ410Ctrl::RemPlayBack() {
    return 0;
}

long CKQ410Ctrl::RemPlayBackFile() {
    return 1;
}

long CKQ410Ctrl::RemPause() {
    const int pane = ViewPane();
    if (m_iPBIsPause != 0) {
        m_engine->PauseRemotePlay(pane, 1);
    } else {
        m_engine->PauseRemotePlay(pane, 0);
        m_engine->NormalRemotePlay(pane);
    }
    return 1;
}

long CKQ410Ctrl::RemFast() {
    m_engine->FastRemotePlay(ViewPane());
    return 1;
}

long CKQ410Ctrl::RemSlow() {
    m_engine->SlowRemotePlay(ViewPane());
    return 1;
}

long CKQ410Ctrl::RemNormal() {
    m_engine->NormalRemotePlay(ViewPane());
    return 1;
}

long CKQ410Ctrl::RemStep() {
    m_engine->StepRemotePlay(ViewPane(), m_iPBIsStep == 1 ? 1 : 0);
    return 1;
}

long CKQ410Ctrl::RemSetPlayPos() {
    m_engine->SeekRemotePlay(ViewPane(), m_fPBRelativePos);
    return 1;
}

long CKQ410Ctrl::RemGetPlayPos() {
    float position = 0.0F;
    if (m_engine->GetRemotePlayPos(ViewPane(), &position) != 1) {
        return 0;
    }
    m_fPBRelativePos = position;
    return 1;
}

long CKQ410Ctrl::RemCapPic() {
    return Ok(m_engine->CaptureRemotePlay(ViewPane()));
}

long CKQ410Ctrl::RemPlaySound() {
    return Ok(m_engine->OpenRemoteSound(ViewPane()));
}

long CKQ410Ctrl::RemStopSound() {
    m_engine->CloseRemoteSound(-2);
    return 1;
}

long CKQ410Ctrl::RemGetPlaySpeed() {
    const tagPaneState* pane = m_engine->GetPane(ViewPane());
    if (pane == nullptr || pane->remotePlayHandle == 0) {
        return 0;
    }
    m_iPBSpeedRemote = std::clamp<long>(pane->playSpeed, -4, 4);
    return 1;
}

// ---- local recordings ----

long CKQ410Ctrl::LocFindRecFile() {
    const long year = m_iPBStart[0];
    const long month = m_iPBStart[1];
    const long day = m_iPBStart[2];
    if (year < 1980 || year > 2050 || month < 1 || month > 12 || day < 1 || day > 31) {
        return 0;
    }
    const std::string address = Utf8(m_strIP);
    // The address names a folder: only a dotted address is taken.
    if (!IsDottedAddress(address)) {
        return 0;
    }
    const SDK_TIME from = TimeOf(m_iPBStart);
    SDK_TIME to = from;
    to.hour = static_cast<int32_t>(m_iPBEnd[3]);
    to.minute = static_cast<int32_t>(m_iPBEnd[4]);
    to.second = static_cast<int32_t>(m_iPBEnd[5]);
    std::vector<std::string> found;
    if (m_engine->FindLocalFiles(address.c_str(), static_cast<int>(m_iPBChaOpe - 1), &from, &to,
                                 found) != 1) {
        return 0;
    }
    m_foundFiles.insert(m_foundFiles.end(), found.begin(), found.end());
    return 1;
}

long CKQ410Ctrl::LocFindNextRecFile() {
    if (m_foundFiles.empty()) {
        return 0;
    }
    StdAnsiToCString(m_sFilePathName, m_foundFiles.front());
    m_foundFiles.pop_front();
    return 1;
}

long CKQ410Ctrl::LocOpeFilDlg() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "DAV Files (*.dav)|*.dav|264 Files (*.264)|*.264|All Files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() != IDOK) {
        return 0;
    }
    m_sPBFilePathName = dialog.GetPathName();
    return m_sPBFilePathName.IsEmpty() ? 0 : 1;
}

long CKQ410Ctrl::LocPlayBackFile() {
    if (m_sPBFilePathName.GetLength() < 5) {
        return 0;
    }
    if (EndsWithNoCase(m_sPBFilePathName, "bmp")) {
        return ShowPictureBox(m_sPBFilePathName);
    }
    const int pane = ViewPane();
    if (pane < 0) {
        return 0;
    }
    std::string path;
    CStringToStdAnsi(m_sPBFilePathName, path);
    if (path.size() > 259) {
        return 0;
    }
    // The engine maps the path into the media roots and refuses any other.
    if (m_engine->LocalPlayFile(pane, path.c_str()) == 1) {
        return 1;
    }
    MessageBox(GetLangTextById(343), "", MB_OK);
    return 0;
}

long CKQ410Ctrl::LocStopPlayBack() {
    m_engine->StopLocalPlay(ViewPane());
    return 1;
}

long CKQ410Ctrl::LocPause() {
    const int pane = ViewPane();
    if (m_iPBIsPause != 0) {
        m_engine->PauseLocalPlay(pane, 1);
    } else {
        m_engine->PauseLocalPlay(pane, 0);
        m_engine->NormalLocalPlay(pane);
    }
    return 1;
}

long CKQ410Ctrl::LocFast() {
    m_engine->FastLocalPlay(ViewPane());
    return 1;
}

long CKQ410Ctrl::LocSlow() {
    m_engine->SlowLocalPlay(ViewPane());
    return 1;
}

long CKQ410Ctrl::LocNormal() {
    m_engine->NormalLocalPlay(ViewPane());
    return 1;
}

long CKQ410Ctrl::LocStep() {
    m_engine->StepLocalPlay(ViewPane(), m_iPBIsStep == 1 ? 1 : 0);
    return 1;
}

long CKQ410Ctrl::LocSetPlayPos() {
    m_engine->SetLocalPlayPos(ViewPane(), m_fPBRelativePos);
    return 1;
}

long CKQ410Ctrl::LocGetPlayPos() {
    m_fPBRelativePos = 0.0F;
    float position = 0.0F;
    if (m_engine->GetLocalPlayPos(ViewPane(), &position) != 1) {
        return 0;
    }
    m_fPBRelativePos = position;
    return 1;
}

long CKQ410Ctrl::LocPlaySound() {
    return Ok(m_engine->OpenLocalSound(ViewPane()));
}

long CKQ410Ctrl::LocStopSound() {
    m_engine->CloseLocalSound(-2);
    return 1;
}

long CKQ410Ctrl::LocCapPic() {
    return Ok(m_engine->CaptureLocalPlay(ViewPane()));
}

long CKQ410Ctrl::LocGetPlaySpeed() {
    const tagPaneState* pane = m_engine->GetPane(ViewPane());
    if (pane == nullptr || !pane->localPlayback || pane->localPort < 0) {
        return 0;
    }
    m_iPBSpeedLocal = std::clamp<long>(pane->playSpeed, -4, 4);
    return 1;
}

// ---- alarms ----

long CKQ410Ctrl::SetAlarmAct(long login, long alarm, long alarmPar, const CString&, long act,
                             long actPar, const CString&) {
    return Ok(m_engine->SetAlarmAct(static_cast<int>(login), static_cast<int>(alarm),
                                    static_cast<int>(alarmPar), nullptr, static_cast<int>(act),
                                    static_cast<int>(actPar), nullptr));
}

long CKQ410Ctrl::IsAlarmBindToAct(long login, long alarm, long alarmPar, const CString&, long act,
                                  long, const CString&) {
    char bound = 0;
    if (m_engine->IsAlarmBindToAct(static_cast<int>(login), static_cast<int>(alarm),
                                   static_cast<int>(alarmPar), nullptr, static_cast<int>(act), 0,
                                   nullptr, &bound) == -1) {
        return 0;
    }
    m_iIsBind = bound != 0 ? 1 : 0;
    return 1;
}

long CKQ410Ctrl::SetMotAlaAct() {
    return 0;
}

long CKQ410Ctrl::SetComAlaAct() {
    return 0;
}

// ---- dialogs, configuration and upgrade (their windows fill these rows) ----

long CKQ410Ctrl::SoftUpdate() {
    return 1;
}

long CKQ410Ctrl::SoftUpdateStop() {
    return 0;
}

// ---- others ----

long CKQ410Ctrl::WriteLog(const CString&) {
    return 0;
}

long CKQ410Ctrl::SetStyle(long) {
    return 0;
}

// ---- get/set properties ----

long CKQ410Ctrl::GetTitleBarVisual() {
    return m_engine->PaneStrip() ? 1 : 0;
}

void CKQ410Ctrl::SetTitleBarVisual(long value) {
    m_engine->SetPaneStrip(value != 0);
    SetModifiedFlag();
}

long CKQ410Ctrl::GetWndButtonVisual() {
    return m_engine->ButtonBar() ? 1 : 0;
}

void CKQ410Ctrl::SetWndButtonVisual(long value) {
    m_engine->SetButtonBar(value != 0);
    SetModifiedFlag();
}

long CKQ410Ctrl::GetNetMode() {
    return m_nNetMode;
}

void CKQ410Ctrl::SetNetMode(long value) {
    m_nNetMode = value;
    SetModifiedFlag();
}
