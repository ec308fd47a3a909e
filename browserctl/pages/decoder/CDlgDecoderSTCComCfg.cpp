#include "browserctl/pages/decoder/CDlgDecoderSTCComCfg.h"

#include <algorithm>

using namespace pages::decoder;

BEGIN_MESSAGE_MAP(CDlgDecoderSTCComCfg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, 719, 750, &CDlgDecoderSTCComCfg::OnBox)
ON_CONTROL_RANGE(BN_CLICKED, 868, 899, &CDlgDecoderSTCComCfg::OnRadio)
END_MESSAGE_MAP()

CDlgDecoderSTCComCfg::CDlgDecoderSTCComCfg(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDecoderSTCComCfg::~CDlgDecoderSTCComCfg() = default;

void CDlgDecoderSTCComCfg::Show(int id, bool shown) {
    if (CWnd* item = GetDlgItem(id)) {
        item->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

void CDlgDecoderSTCComCfg::Enable(int id, bool enabled) {
    if (CWnd* item = GetDlgItem(id)) {
        item->EnableWindow(enabled ? TRUE : FALSE);
    }
}

int CDlgDecoderSTCComCfg::CheckedRadio() const {
    for (int k = 0; k < kMaxChannels; ++k) {
        if (Checked(kFirstRadio + k)) {
            return k;
        }
    }
    return -1;
}

void CDlgDecoderSTCComCfg::CheckRadio(int channel) {
    for (int k = 0; k < kMaxChannels; ++k) {
        CheckDlgButton(kFirstRadio + k, k == channel ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgDecoderSTCComCfg::EnableRadiosOfCheckedBoxes() {
    for (int k = 0; k < m_shown; ++k) {
        Enable(kFirstRadio + k, Checked(kFirstBox + k));
    }
}

BOOL CDlgDecoderSTCComCfg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kBoxGroup, m_boxGroupText);
    SetDlgItemText(kRadioGroup, m_radioGroupText);
    SetDlgItemText(IDOK, m_okText);
    SetDlgItemText(IDCANCEL, m_cancelText);

    m_shown = std::clamp(m_channels, 0, kMaxChannels);
    for (int k = 0; k < kMaxChannels; ++k) {
        bool shown = k < m_shown;
        Show(kFirstBox + k, shown);
        Show(kFirstRadio + k, shown);
        CheckDlgButton(kFirstBox + k, shown && k < m_panes ? BST_CHECKED : BST_UNCHECKED);
    }
    CheckRadio(0);
    if (m_callerKind == kSplitDisplay && m_mask != 0) {
        for (int k = 0; k < m_shown; ++k) {
            CheckDlgButton(kFirstBox + k, (m_mask & (1u << k)) != 0 ? BST_CHECKED : BST_UNCHECKED);
        }
        if (m_special < m_shown) {
            CheckRadio(m_special);
        }
    }

    if (m_code == 0) {
        Show(kBoxGroup, false);
        for (int k = 0; k < kMaxChannels; ++k) {
            Show(kFirstBox + k, false);
        }
        SetDlgItemText(kRadioGroup, m_boxGroupText);
        return TRUE;
    }
    SplitAbility ability = ParseSplitAbility(m_ability, sizeof(m_ability));
    if (CombinationCount(ability, m_code, m_shown) != 1) {
        EnableRadiosOfCheckedBoxes();
        return TRUE;
    }
    const SplitRule* rule = ability.RuleOf(m_code);
    uint32_t all = m_shown >= 32 ? 0xFFFFFFFFu : (1u << m_shown) - 1;
    if (rule != nullptr && rule->groups.size() == 1 && rule->groups[0].mask == all && all != 0) {
        m_allChannels = true;
        m_allMask = all;
        Show(kBoxGroup, false);
        for (int k = 0; k < kMaxChannels; ++k) {
            Show(kFirstBox + k, false);
        }
        SetDlgItemText(kRadioGroup, m_radioGroupText);
        if (rule->groups[0].special < m_shown) {
            CheckRadio(rule->groups[0].special);  // the one radio that can be chosen
        }
        for (int k = 0; k < m_shown; ++k) {
            Enable(kFirstRadio + k, k == rule->groups[0].special);
        }
    }
    return TRUE;
}

void CDlgDecoderSTCComCfg::ClickRule(int value) {
    if (m_code == 0 || value < 1 || value > kMaxChannels) {
        return;  // radios (k x 65536) only take their own check
    }
    int box = value - 1;
    int checked = 0;
    int lowestCheckedOther = -1;
    int lowestUncheckedOther = -1;
    for (int k = 0; k < m_shown; ++k) {
        bool on = Checked(kFirstBox + k);
        checked += on ? 1 : 0;
        if (k == box) {
            continue;
        }
        if (on && lowestCheckedOther < 0) {
            lowestCheckedOther = k;
        }
        if (!on && lowestUncheckedOther < 0) {
            lowestUncheckedOther = k;
        }
    }
    bool nowChecked = Checked(kFirstBox + box);
    if (nowChecked && checked > m_panes && lowestCheckedOther >= 0) {
        CheckDlgButton(kFirstBox + lowestCheckedOther, BST_UNCHECKED);
    }
    if (!nowChecked && checked == 0 && lowestUncheckedOther >= 0) {
        CheckDlgButton(kFirstBox + lowestUncheckedOther, BST_CHECKED);
    }
    int radio = CheckedRadio();
    if (radio >= 0 && !Checked(kFirstBox + radio)) {
        for (int k = 0; k < m_shown; ++k) {
            if (Checked(kFirstBox + k)) {
                CheckRadio(k);
                break;
            }
        }
    }
    EnableRadiosOfCheckedBoxes();
}

void CDlgDecoderSTCComCfg::OnBox(UINT id) {
    ClickRule(static_cast<int>(id) - kFirstBox + 1);
}

void CDlgDecoderSTCComCfg::OnRadio(UINT id) {
    ClickRule((static_cast<int>(id) - kFirstRadio + 1) * 0x10000);
}

void CDlgDecoderSTCComCfg::OnOK() {
    int radio = CheckedRadio();
    if (m_code == 0) {
        m_special = static_cast<uint8_t>(radio < 0 ? 0 : radio);
        m_mask = 1u << m_special;
    } else if (m_allChannels) {
        m_mask = m_allMask;
        if (radio >= 0) {
            m_special = static_cast<uint8_t>(radio);
        }
    } else {
        m_mask = 0;
        for (int k = 0; k < m_shown; ++k) {
            if (Checked(kFirstBox + k)) {
                m_mask |= 1u << k;
            }
        }
        if (radio >= 0) {
            m_special = static_cast<uint8_t>(radio);
        }
    }
    CDialog::OnOK();
}
