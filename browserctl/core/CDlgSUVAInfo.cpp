#include "browserctl/core/CDlgSUVAInfo.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "browserctl/core/CLangIni.h"
#include "browserctl/core/CtlMessages.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CListCtrl.h"

namespace {

constexpr int kFirstState = 16;
constexpr const char* kStateKeys[] = {"TSHAKE", "TFLOST", "TLIGHT", "TDARK"};  // bits 16..19
constexpr int kLamps[] = {CDlgSUVAInfo::kShakeLamp, CDlgSUVAInfo::kFocusLamp,
                          CDlgSUVAInfo::kBrightLamp, CDlgSUVAInfo::kDarkLamp};

CString Lang(const char* key) {
    return CString(CLangIni::Instance()->GetString(key).c_str());
}

CString Number(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSUVAInfo, CDialog)
ON_WM_CTLCOLOR()
ON_CBN_SELCHANGE(CDlgSUVAInfo::kChannelCombo, &CDlgSUVAInfo::OnChannelChange)
ON_BN_CLICKED(CDlgSUVAInfo::kClear, &CDlgSUVAInfo::OnClear)
END_MESSAGE_MAP()

CDlgSUVAInfo::CDlgSUVAInfo() = default;

CDlgSUVAInfo::~CDlgSUVAInfo() = default;

LRESULT CDlgSUVAInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SDK_NOTIFY) {
        // The poster handed over the words.
        std::unique_ptr<int32_t[]> words(reinterpret_cast<int32_t*>(lParam));
        if (words) {
            OnOverlayReport(static_cast<int>(wParam), words.get());
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgSUVAInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    m_green.CreateSolidBrush(kGreen);
    m_red.CreateSolidBrush(kRed);
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        const struct {
            const char* key;
            int width;
        } columns[] = {{"logLstSer", 50},     {"ChnIndex", 60},     {"strShijian", 120},
                       {"viLstColInfo", 100}, {"strZhuangtai", 60}, {"Statistics", 100}};
        for (int i = 0; i < 6; ++i) {
            list->InsertColumn(i, Lang(columns[i].key), LVCFMT_LEFT, columns[i].width);
        }
    }
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kChannelCombo))) {
        const CString channel = Lang("strTongdao");
        for (int c = 0; c < std::clamp(m_channelCount, 0, kChannels); ++c) {
            CString item;
            item.Format("%s%02d", channel.GetString(), c + 1);
            const int at = combo->AddString(item);
            combo->SetItemData(at, static_cast<DWORD_PTR>(c));
        }
        combo->SetCurSel(0);
    }
    CLangIni::Instance()->TranslateDialog(this);
    SetDlgItemText(kCount, "0");
    for (int id : {IDOK, IDCANCEL}) {
        if (CWnd* button = GetDlgItem(id)) {
            button->ShowWindow(SW_HIDE);
        }
    }
    return TRUE;
}

void CDlgSUVAInfo::OnOK() {}

void CDlgSUVAInfo::OnCancel() {
    ShowWindow(SW_HIDE);
}

int CDlgSUVAInfo::Counter(int channel, int bit) const {
    if (channel < 0 || channel >= kChannels || bit < 0 || bit >= kBits) {
        return 0;
    }
    return m_counters[channel][bit];
}

int CDlgSUVAInfo::Total(int channel) const {
    int total = 0;
    for (int bit = 0; bit < 15; ++bit) {
        total += Counter(channel, bit);
    }
    return total;
}

int CDlgSUVAInfo::SelectedChannel() const {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kChannelCombo));
    const int item = combo ? combo->GetCurSel() : -1;
    return item < 0 ? -1 : static_cast<int>(combo->GetItemData(item));
}

void CDlgSUVAInfo::OnOverlayReport(int /*channel*/, const int32_t* words) {
    const auto first = static_cast<uint32_t>(words[1]);
    const auto second = static_cast<uint32_t>(words[2]);
    const int channel = words[4];
    if ((first == 0 && second == 0) || channel < 0 || channel >= kChannels) {
        return;
    }
    int bit = 0;
    while (((first | second) & (1u << bit)) == 0) {
        ++bit;
    }
    const int state = (first & (1u << bit)) != 0 ? 0 : 1;
    ShowWindow(SW_SHOW);

    int32_t& counter = m_counters[channel][bit];
    if (bit < kFirstState) {
        counter += state == 1 ? 1 : 0;
    } else {
        counter = state == 0 ? 1 : 0;
    }
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        const int row = list->GetItemCount();
        list->InsertItem(row, Number(row + 1));
        list->SetItemText(row, 1, Number(channel + 1));
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        CString when;
        when.Format("%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        list->SetItemText(row, 2, when);
        CString what;
        if (bit < kFirstState) {
            what.Format("%s[%d]", Lang("R/LAlarm").GetString(), bit + 1);
        } else if (bit < kFirstState + 4) {
            what = Lang(kStateKeys[bit - kFirstState]);
        }
        list->SetItemText(row, 3, what);
        list->SetItemText(row, 4, Lang(state == 0 ? "Ready" : "alaStop"));
        list->SetItemText(row, 5, bit < kFirstState ? Number(counter) : CString("--"));
    }
    if (SelectedChannel() == channel && bit < kFirstState) {
        SetDlgItemText(kCount, Number(Total(channel)));
    }
    RepaintLamps();
}

void CDlgSUVAInfo::OnChannelChange() {
    SetDlgItemText(kCount, Number(Total(SelectedChannel())));
    RepaintLamps();
}

void CDlgSUVAInfo::OnClear() {
    std::fill(&m_counters[0][0], &m_counters[0][0] + kChannels * kBits, 0);
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        list->DeleteAllItems();
    }
    SetDlgItemText(kCount, "0");
    RepaintLamps();
}

void CDlgSUVAInfo::RepaintLamps() {
    for (int id : kLamps) {
        if (CWnd* lamp = GetDlgItem(id)) {
            lamp->Invalidate();
        }
    }
}

HBRUSH CDlgSUVAInfo::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    for (int k = 0; k < 4; ++k) {
        if (id == kLamps[k] && m_red.GetSafeHandle()) {
            const bool on = Counter(SelectedChannel(), kFirstState + k) != 0;
            dc->SetBkColor(on ? kRed : kGreen);
            return on ? m_red : m_green;
        }
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
