#include "browserctl/pages/decoder/CDlgRChanCfg.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/dialogs/DeviceSearch.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/decoder/DecoderPageSupport.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/FieldCodec.h"

using namespace pages::decoder;

namespace {

constexpr int kName = 594, kKind = 412, kChannel = 414, kStream = 413, kAddress = 783, kPort = 588,
              kProtocol = 1062, kPreset = 654, kGoPreset = 719, kUser = 593, kPassword = 309,
              kSearch = 308;

int32_t Word(const uint8_t* row, size_t at) {
    return static_cast<int32_t>(ORLEX::Bytes::loadLE32(row + at));
}
void PutWord(uint8_t* row, size_t at, int32_t value) {
    ORLEX::Bytes::storeLE32(row + at, static_cast<uint32_t>(value));
}

// The first item selected when none is; its data, kNoSelection for an empty list.
int DataOrFirst(CWnd& dlg, int id) {
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(id));
    if (combo == nullptr || combo->GetCount() <= 0) {
        return kNoSelection;
    }
    if (combo->GetCurSel() < 0) {
        combo->SetCurSel(0);
    }
    return static_cast<int>(combo->GetItemData(combo->GetCurSel()));
}

int Number(const CString& text) {
    return static_cast<int>(
        std::clamp<long>(std::strtol(text.GetString(), nullptr, 10), INT32_MIN, INT32_MAX));
}

}  // namespace

CDlgRChanCfg::CDlgRChanCfg(CWnd* parent) : CDialog(IDD, parent) {}

CDlgRChanCfg::~CDlgRChanCfg() = default;

CString CDlgRChanCfg::Text(int id, const char* key) const {
    return pages::PageText(m_control, id, key);
}

BOOL CDlgRChanCfg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(Text(1085));
    const struct {
        int control, id;
    } labels[] = {{394, 1083}, {795, 865},     {590, 1084}, {796, 1068},
                  {552, 569},  {587, 181},     {651, 547},  {393, 183},
                  {406, 185},  {kSearch, 866}, {IDOK, 100}, {IDCANCEL, 101}};
    for (const auto& l : labels) {
        SetDlgItemText(l.control, Text(l.id));
    }
    SetDlgItemText(1061, Text(0, "ProtocolType"));
    ShowControl(*this, 321, false);
    ShowControl(*this, 322, false);
    ShowControl(*this, 1098, false);
    ShowControl(*this, 1097, false);

    DecoderAbility ability = ParseDecoderAbility(true, m_ability, sizeof(m_ability));
    FillKinds(*this, kKind, ability, Text(0, "DE_IPC"), Text(0, "Onvif"));
    if (auto* channels = static_cast<CComboBox*>(GetDlgItem(kChannel))) {
        for (int c = 0; c < 32; ++c) {
            CString number;
            number.Format("%d", c + 1);
            channels->SetItemData(channels->AddString(number), c);
        }
    }
    if (auto* streams = static_cast<CComboBox*>(GetDlgItem(kStream))) {
        streams->SetItemData(streams->AddString(Text(0, "pageMainStream")), 0);
        streams->SetItemData(streams->AddString(Text(0, "pageSecondStream")), 1);
    }
    if (auto* protocols = static_cast<CComboBox*>(GetDlgItem(kProtocol))) {
        protocols->SetItemData(protocols->AddString("TCP"), 1);
        protocols->SetItemData(protocols->AddString("UDP"), 2);
        protocols->SetCurSel(Word(m_row, kRowProtocol) == 2 ? 1 : 0);
    }

    SetDlgItemText(kName, Utf8FieldText(m_row + kRowName, 32));
    SelectByData(*this, kKind, Word(m_row, kRowKind));
    SelectByData(*this, kChannel, Word(m_row, kRowChannel));
    SelectByData(*this, kStream, Word(m_row, kRowStream));
    in_addr address{};
    std::string dotted(reinterpret_cast<const char*>(m_row + kRowAddress),
                       strnlen(reinterpret_cast<const char*>(m_row + kRowAddress), 64));
    if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kAddress))) {
        if (inet_pton(AF_INET, dotted.c_str(), &address) == 1) {
            ip->SetAddress(ntohl(address.s_addr));
        }
    }
    SetDlgItemInt(kPort, static_cast<UINT>(Word(m_row, kRowPort)));
    SetDlgItemInt(kPreset, static_cast<UINT>(Word(m_row, kRowPreset)));
    CheckDlgButton(kGoPreset, Word(m_row, kRowGoPreset) != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kUser, Utf8FieldText(m_row + kRowUser, 32));
    SetDlgItemText(kPassword, Utf8FieldText(m_row + kRowPassword, 32));
    OnKindChange();
    return TRUE;
}

// Every row but the URL row; the search for kind 0 only. Kind 18 keeps its
// user name and password rows: they are stored as for kind 0.
void CDlgRChanCfg::OnKindChange() {
    int kind = SelectedData(*this, kKind);
    if (kind == kNoSelection) {
        return;
    }
    ShowControl(*this, kSearch, kind == 0);
}

BOOL CDlgRChanCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const BOOL handled = CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!GetSafeHwnd()) {
        return handled;
    }
    CWnd* edit = GetDlgItem(static_cast<int>(nID));
    const int id = static_cast<int>(nID);
    if (nCode == BN_CLICKED && id == kSearch) {
        RunDeviceSearch(*this, m_control, 0, kAddress, kPort);  // no login handle
        return TRUE;
    }
    if (nCode == CBN_SELCHANGE && id == kKind) {
        OnKindChange();
    } else if (nCode == EN_CHANGE && edit != nullptr) {
        if (id == kName || id == kUser || id == kPassword) {
            LimitEditAnsiLength(*edit, 32);
        } else if (id == kPort) {
            TrimEditText(*edit, 5);
        } else if (id == kPreset) {
            TrimEditText(*edit, 3);
        }
    } else if (nCode == EN_KILLFOCUS && edit != nullptr) {
        if (id == kPort) {
            ClampEditValue(*edit, 1, 65535);
        } else if (id == kPreset) {
            ClampEditValue(*edit, 0, 128);
        }
    }
    return handled;
}

void CDlgRChanCfg::OnOK() {
    CString text;
    GetDlgItemText(kName, text);
    StoreUtf8Field(text, m_row + kRowName, 32, 31);
    int kind = DataOrFirst(*this, kKind);
    if (kind != kNoSelection) {
        PutWord(m_row, kRowKind, kind);
    }
    int protocol = SelectedData(*this, kProtocol);
    if (protocol != kNoSelection) {
        PutWord(m_row, kRowProtocol, protocol);
    }
    for (const auto& [control, offset] : {std::pair<int, size_t>{kChannel, kRowChannel},
                                          std::pair<int, size_t>{kStream, kRowStream}}) {
        int value = DataOrFirst(*this, control);
        if (value != kNoSelection) {
            PutWord(m_row, offset, value);
        }
    }
    DWORD address = 0;
    if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kAddress))) {
        ip->GetAddress(address);
    }
    CString dotted;
    dotted.Format("%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    StoreUtf8Field(dotted, m_row + kRowAddress, 64, 63);
    GetDlgItemText(kPort, text);
    PutWord(m_row, kRowPort, Number(text));
    GetDlgItemText(kPreset, text);
    PutWord(m_row, kRowPreset, Number(text));
    PutWord(m_row, kRowGoPreset, IsDlgButtonChecked(kGoPreset) == BST_CHECKED ? 1 : 0);
    GetDlgItemText(kUser, text);
    StoreUtf8Field(text, m_row + kRowUser, 32, 31);
    GetDlgItemText(kPassword, text);
    StoreUtf8Field(text, m_row + kRowPassword, 32, 31);
    CDialog::OnOK();
}
