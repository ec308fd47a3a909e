#include "browserctl/pages/frame/CDlgChanSel.h"

#include <algorithm>

#include "browserctl/pages/engine/DescriptionUi.h"

BEGIN_MESSAGE_MAP(CDlgChanSel, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, CDlgChanSel::kFirstBoxId,
                 CDlgChanSel::kFirstBoxId + CDlgChanSel::kBoxes - 1, &CDlgChanSel::OnBox)
ON_BN_CLICKED(CDlgChanSel::kAllChannelsId, &CDlgChanSel::OnAllChannels)
END_MESSAGE_MAP()

CDlgChanSel::CDlgChanSel(CWnd* parent) : CDialog(IDD, parent) {}

CDlgChanSel::~CDlgChanSel() = default;

BOOL CDlgChanSel::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(pages::PageText(m_control, 538, nullptr));
    SetDlgItemText(kAllChannelsId, pages::PageText(m_control, 539, nullptr));
    SetDlgItemText(IDOK, pages::PageText(m_control, 100, nullptr));
    SetDlgItemText(IDCANCEL, pages::PageText(m_control, 101, nullptr));

    // Device counts only index the 32 boxes once limited to them.
    int count = std::clamp(m_channelCount, 0, kBoxes);
    int total = std::max(m_total, 0);
    if (m_mode == 1) {
        int first = m_subMode == 1 ? total - m_channelCount + 1 : m_channelCount + 1;
        int labels =
            std::clamp(m_subMode == 1 ? m_channelCount : total - m_channelCount, 0, kBoxes);
        for (int i = 0; i < labels; ++i) {
            CString text;
            text.Format("%d", first + i);
            SetDlgItemText(kFirstBoxId + i, text);
        }
    } else {
        for (int i = 0; i < kBoxes; ++i) {
            CString text;
            text.Format("%d", i + 1);
            SetDlgItemText(kFirstBoxId + i, text);
        }
    }
    int visible = m_mode == 2 ? std::min(total, kBoxes) : count;
    for (int i = 0; i < kBoxes; ++i) {
        if (CWnd* box = GetDlgItem(kFirstBoxId + i)) {
            box->ShowWindow(i < visible ? SW_SHOW : SW_HIDE);
            bool own = i == m_ownChannel;
            box->EnableWindow(own ? FALSE : TRUE);
            box->SendMessage(BM_SETCHECK, own ? BST_CHECKED : BST_UNCHECKED);
            m_checked[i] = own ? 1 : 0;
        }
    }
    return TRUE;
}

void CDlgChanSel::OnBox(UINT id) {
    int i = static_cast<int>(id) - kFirstBoxId;
    if (i < 0 || i >= kBoxes || i == m_ownChannel) {
        return;
    }
    m_checked[i] = m_checked[i] ? 0 : 1;
    CheckDlgButton(static_cast<int>(id), m_checked[i] ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgChanSel::OnAllChannels() {
    bool anyClear =
        std::any_of(std::begin(m_checked), std::end(m_checked), [](int flag) { return flag == 0; });
    for (int i = 0; i < kBoxes; ++i) {
        bool on = anyClear || i == m_ownChannel;
        m_checked[i] = on ? 1 : 0;
        CheckDlgButton(kFirstBoxId + i, on ? BST_CHECKED : BST_UNCHECKED);
    }
    CheckDlgButton(kAllChannelsId, anyClear ? BST_CHECKED : BST_UNCHECKED);
}
