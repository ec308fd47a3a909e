#include "browserctl/pages/media/CDlgPopIRTmp.h"

#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/engine/CfgControls.h"

namespace {

constexpr int kEnableBox = 1365, kNameEdit = 1361, kTypeList = 1364, kThresholdEdit = 1362,
              kToleranceEdit = 1363;
constexpr double kThresholdMin = -40, kThresholdMax = 300, kToleranceMin = 0.001,
                 kToleranceMax = 10;

struct LabelText {
    int control;
    int textId;
};
constexpr LabelText kLabels[] = {
    {kEnableBox, 1174}, {1357, 1175}, {1358, 1176}, {1359, 685}, {1360, 1177},
};

double LoadDouble(const uint8_t* p) {
    const uint64_t bits = ORLEX::Bytes::loadLE64(p);
    double v = 0;
    static_assert(sizeof v == sizeof bits, "IEEE double");
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void StoreDouble(uint8_t* p, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    ORLEX::Bytes::storeLE64(p, bits);
}

}  // namespace

CDlgPopIRTmp::CDlgPopIRTmp(CWnd* parent) : CDialog(IDD, parent) {}

CDlgPopIRTmp::~CDlgPopIRTmp() = default;

CString CDlgPopIRTmp::Lang(const char* key) const {
    return m_control ? m_control->GetLangString(key) : CString(key);
}

void CDlgPopIRTmp::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameEdit, m_name);
    DDV_MaxChars(pDX, m_name, kNameChars);
    DDX_Text(pDX, kThresholdEdit, m_threshold);
    DDV_MinMaxDouble(pDX, m_threshold, kThresholdMin, kThresholdMax);
    DDX_Text(pDX, kToleranceEdit, m_tolerance);
    DDV_MinMaxDouble(pDX, m_tolerance, kToleranceMin, kToleranceMax);
}

BOOL CDlgPopIRTmp::OnInitDialog() {
    // The name up to its terminator, never past its field.
    const auto* name = reinterpret_cast<const char*>(m_rule + kName);
    StdAnsiToCString(m_name, std::string(name, strnlen(name, kNameSize)));
    m_threshold = LoadDouble(m_rule + kThreshold);
    m_tolerance = LoadDouble(m_rule + kTolerance);
    // Translated before the data exchange fills the edits: a name is never taken for a key.
    if (m_control) {
        m_control->TranslateDialog(*this);
        for (const LabelText& label : kLabels) {
            if (CWnd* c = GetDlgItem(label.control)) {
                c->SetWindowText(m_control->GetLangTextById(label.textId));
            }
        }
    }
    CDialog::OnInitDialog();
    if (CWnd* box = GetDlgItem(kEnableBox)) {
        box->SendMessage(BM_SETCHECK, m_rule[kEnable] != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(kTypeList))) {
        types->ResetContent();
        types->AddString(Lang("str_CfgIRTmp_HighTemp"));
        types->AddString(Lang("str_CfgIRTmp_LowTemp"));
        types->SetCurSel(m_rule[kType] < 2 ? m_rule[kType] : -1);
    }
    const std::pair<int, double> numbers[] = {{kThresholdEdit, m_threshold},
                                              {kToleranceEdit, m_tolerance}};
    for (auto [control, value] : numbers) {
        CString text;
        text.Format("%.01f", value);
        if (CWnd* edit = GetDlgItem(control)) {
            edit->SetWindowText(text);
        }
    }
    return TRUE;
}

void CDlgPopIRTmp::OnOK() {
    CString name;
    if (CWnd* edit = GetDlgItem(kNameEdit)) {
        edit->GetWindowText(name);
    }
    if (name.IsEmpty()) {
        MessageBox(Lang("errMsgNameEmpy"), "", MB_OK);
        return;
    }
    // The checks come first, so that a refused value leaves the rule as given.
    if (!UpdateData(TRUE)) {
        return;
    }
    CWnd* box = GetDlgItem(kEnableBox);
    m_rule[kEnable] = box && box->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    // The new name replaces the old one whole, cut at a character that fits with its terminator.
    CStringToAnsi(reinterpret_cast<char*>(m_rule + kName), kNameSize, m_name);
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(kTypeList))) {
        const int type = types->GetCurSel();
        if (type >= 0) {
            m_rule[kType] = static_cast<uint8_t>(type);
        }
    }
    StoreDouble(m_rule + kThreshold, m_threshold);
    StoreDouble(m_rule + kTolerance, m_tolerance);
    EndDialog(IDOK);
}
