#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browserctl/pages/alarm/AlarmTexts.h"

using pages::alarm::TextOfKey;

namespace {

// Rows 1..16 (the left column), then rows 17..32 in pairs per k = 0..7.
constexpr int kCombos16[16] = {517, 520, 521, 522, 523, 524, 525, 526,
                               550, 551, 552, 553, 554, 555, 556, 557};
constexpr int kEdits16[16] = {519, 527, 528, 529, 530, 531, 532, 533,
                              558, 559, 560, 561, 562, 563, 564, 565};
// The items of every combo: kind 0 none, 1 preset, 2 tour, 3 pattern.
constexpr const char* kKindKeys[4] = {"ytpzICB", "ytpzIYZD", "ytpzIDJ", "ytpzIXJ"};
constexpr int kHeaderId = 441;  // the header row's middle static
constexpr int kGap = 10;        // pixels between the last row, the buttons and the bottom

int Number(const CString& text) {
    long value = std::strtol(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgYuntaiPeizhi, CDialog)
ON_CONTROL_RANGE(CBN_SELCHANGE, 517, 557, &CDlgYuntaiPeizhi::OnComboChange)
ON_CONTROL_RANGE(EN_CHANGE, 519, 565, &CDlgYuntaiPeizhi::OnEditChange)
END_MESSAGE_MAP()

CDlgYuntaiPeizhi::CDlgYuntaiPeizhi(CWnd* parent) : CDialog(IDD, parent) {}

CDlgYuntaiPeizhi::~CDlgYuntaiPeizhi() = default;

bool CDlgYuntaiPeizhi::Edit(CWnd* parent, IPageControl* control, const uint8_t* info52,
                            uint8_t channels, CWnd* owner, int digitalChannels,
                            pages::alarm::SDK_PTZ_BLOCK& block) {
    CDlgYuntaiPeizhi dialog(parent);
    dialog.m_control = control;
    if (info52 != nullptr) {
        std::memcpy(dialog.m_deviceInfo, info52, 52);
    }
    dialog.m_deviceInfo[52] = channels;
    dialog.m_owner = owner;
    dialog.m_digitalChannels = digitalChannels;
    dialog.m_ptz = block;
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    block = dialog.m_ptz;
    return true;
}

int CDlgYuntaiPeizhi::LabelId(int row) {
    return row < 16 ? 534 + row : 568 + 6 * ((row - 16) / 2) + (row - 16) % 2;
}

int CDlgYuntaiPeizhi::ComboId(int row) {
    return row < 16 ? kCombos16[row] : 570 + 6 * ((row - 16) / 2) + (row - 16) % 2;
}

int CDlgYuntaiPeizhi::EditId(int row) {
    return row < 16 ? kEdits16[row] : 572 + 6 * ((row - 16) / 2) + (row - 16) % 2;
}

int CDlgYuntaiPeizhi::RowOfCombo(int id) const {
    for (int row = 0; row < m_rows; ++row) {
        if (ComboId(row) == id) {
            return row;
        }
    }
    return -1;
}

int CDlgYuntaiPeizhi::RowOfEdit(int id) const {
    for (int row = 0; row < m_rows; ++row) {
        if (EditId(row) == id) {
            return row;
        }
    }
    return -1;
}

BOOL CDlgYuntaiPeizhi::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(TextOfKey(m_control, "ytpzWnd"));
    SetDlgItemText(516, TextOfKey(m_control, "strTongdao"));
    SetDlgItemText(441, TextOfKey(m_control, "str_SHIJIANLEIXING"));
    SetDlgItemText(518, TextOfKey(m_control, "strDizhi"));
    SetDlgItemText(IDOK, TextOfKey(m_control, "strQueding"));
    SetDlgItemText(IDCANCEL, TextOfKey(m_control, "strQuxiao"));

    int channels = m_deviceInfo[52] + std::max(m_digitalChannels, 0);
    m_rows = std::min(channels, kShownRows);
    CString items[4];
    for (int i = 0; i < 4; ++i) {
        items[i] = TextOfKey(m_control, kKindKeys[i]);
    }
    for (int row = 0; row < kRows; ++row) {
        bool shown = row < m_rows;
        for (int id : {LabelId(row), ComboId(row), EditId(row)}) {
            if (CWnd* item = GetDlgItem(id)) {
                item->ShowWindow(shown ? SW_SHOW : SW_HIDE);
            }
        }
        if (!shown) {
            continue;
        }
        auto* combo = static_cast<CComboBox*>(GetDlgItem(ComboId(row)));
        if (combo == nullptr) {
            continue;
        }
        combo->ResetContent();
        for (const CString& item : items) {
            combo->AddString(item);
        }
        const pages::alarm::SDK_PTZ_LINK& link = m_ptz.links[row];
        bool known = link.kind >= 1 && link.kind <= 3;
        combo->SetCurSel(known ? link.kind : 0);
        CString number;
        number.Format("%d", known ? link.number : 0);
        SetDlgItemText(EditId(row), number);
        GetDlgItem(EditId(row))->EnableWindow(known ? TRUE : FALSE);
    }
    PlaceButtons(channels);
    return TRUE;
}

// OK and Cancel go 10 pixels below the combo of the last channel's row (the
// header row without channels), the dialog's bottom 10 pixels below them. Rows
// of channels 17.. sit beside rows 1..16 and are never shown, so the buttons
// never rise above the lowest row that is.
void CDlgYuntaiPeizhi::PlaceButtons(int channels) {
    auto bottomOf = [this](int id) {
        CWnd* item = GetDlgItem(id);
        if (item == nullptr) {
            return 0;
        }
        CRect rect;
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return static_cast<int>(rect.bottom);
    };
    int bottom = bottomOf(kHeaderId);
    if (channels > 0) {
        bottom = std::max(bottomOf(ComboId(std::min(channels, kRows) - 1)),
                          bottomOf(ComboId(m_rows - 1)));
    }
    int buttonsBottom = bottom;
    for (int id : {IDOK, IDCANCEL}) {
        CWnd* button = GetDlgItem(id);
        if (button == nullptr) {
            continue;
        }
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        int height = rect.Height();
        button->MoveWindow(rect.left, bottom + kGap, rect.Width(), height);
        buttonsBottom = std::max(buttonsBottom, bottom + kGap + height);
    }
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    int frame = window.Height() - client.Height();
    MoveWindow(window.left, window.top, window.Width(), buttonsBottom + kGap + frame);
}

void CDlgYuntaiPeizhi::OnComboChange(UINT id) {
    int row = RowOfCombo(static_cast<int>(id));
    if (row < 0) {
        return;
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
    bool kind = combo != nullptr && combo->GetCurSel() > 0;
    GetDlgItem(EditId(row))->EnableWindow(kind ? TRUE : FALSE);
}

// Numbers 0..255: a value outside is replaced by its limit, a value with
// leading zeros by its plain form; the caret then goes to the end.
void CDlgYuntaiPeizhi::OnEditChange(UINT id) {
    int row = RowOfEdit(static_cast<int>(id));
    if (row < 0) {
        return;
    }
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    int value = Number(text);
    int limited = std::clamp(value, 0, 255);
    bool leadingZero = text.GetLength() > 1 && text.GetString()[0] == '0';
    if (limited == value && !leadingZero) {
        return;
    }
    CString plain;
    plain.Format("%d", limited);
    auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)));
    edit->SetWindowText(plain);
    edit->SetSel(plain.GetLength(), plain.GetLength());
}

void CDlgYuntaiPeizhi::OnOK() {
    for (int row = 0; row < m_rows; ++row) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(ComboId(row)));
        int kind = combo != nullptr ? combo->GetCurSel() : 0;
        pages::alarm::SDK_PTZ_LINK& link = m_ptz.links[row];
        if (kind >= 1 && kind <= 3) {
            CString text;
            GetDlgItemText(EditId(row), text);
            link = {kind, std::clamp(Number(text), 0, 255)};
        } else {
            link = {0, 0};
        }
    }
    CDialog::OnOK();
}
