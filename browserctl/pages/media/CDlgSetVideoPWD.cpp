#include "browserctl/pages/media/CDlgSetVideoPWD.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kBoxSize = 22;
constexpr int kBoxLeft = 8;
constexpr int kBoxStep = 25;
constexpr int kRowTop = 20;
constexpr int kRowStep = 30;
constexpr const char* kViewTypes[] = {"ViewType1", "ViewType2", "ViewType3"};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSetVideoPWD, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSetVideoPWD::CDlgSetVideoPWD(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSetVideoPWD::~CDlgSetVideoPWD() = default;

BOOL CDlgSetVideoPWD::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_control) {
        m_control->TranslateDialog(*this);
    }
    if (CEdit* edit = static_cast<CEdit*>(GetDlgItem(kPassword))) {
        edit->SetLimitText(kPasswordLimit);
        edit->SetWindowText(m_password);
    }
    if (CWnd* hidden = GetDlgItem(kHiddenCheck)) {
        hidden->ShowWindow(SW_HIDE);
    }
    if (CComboBox* view = static_cast<CComboBox*>(GetDlgItem(kViewType))) {
        for (const char* key : kViewTypes) {
            view->AddString(m_control ? m_control->GetLangString(key) : CString(key));
        }
        view->SetCurSel(m_viewType >= 0 && m_viewType <= 2 ? m_viewType : 0);
    }
    CRect group;
    if (CWnd* g = GetDlgItem(kChannelGroup)) {
        g->GetWindowRect(&group);
        ScreenToClient(&group);
    }
    const int channels = std::clamp(m_channels, 0, kMaxChannels);
    for (int i = 0; i < channels; ++i) {
        const int x = group.left + kBoxLeft + (i % kPerRow) * kBoxStep;
        const int y = group.top + kRowTop + (i / kPerRow) * kRowStep;
        auto box = std::make_unique<CButton>();
        box->Create(
            std::to_string(i + 1).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
            CRect(x, y, x + kBoxSize, y + kBoxSize), this, static_cast<UINT>(kFirstChannel + i));
        box->SetFont(GetFont());
        box->SetCheck((m_mask >> i & 1u) != 0 ? BST_CHECKED : BST_UNCHECKED);
        m_boxes.push_back(std::move(box));
    }
    return TRUE;
}

void CDlgSetVideoPWD::OnOK() {
    m_save = 1;
    if (CWnd* edit = GetDlgItem(kPassword)) {
        edit->GetWindowText(m_password);
    }
    uint32_t mask = 0;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->GetCheck() == BST_CHECKED) {
            mask |= 1u << i;
        }
    }
    m_mask = mask;
    if (CComboBox* view = static_cast<CComboBox*>(GetDlgItem(kViewType))) {
        m_viewType = std::max(0, view->GetCurSel());
    }
    CDialog::OnOK();
}

void CDlgSetVideoPWD::OnDestroy() {
    for (auto& box : m_boxes) {
        box->DestroyWindow();
    }
    m_boxes.clear();
    CDialog::OnDestroy();
}
