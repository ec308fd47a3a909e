#include "browserctl/pages/system/CDlgCfgCard.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/CDlgATM.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("card overlay", 660, CDlgCfgCard::kRecordBytes)};

constexpr Binding kBindings[] = {
    Text(1070, I32(0, 4)),   Text(1069, I32(0, 12)),       Text(1071, I32(0, 20)),
    Text(1072, I32(0, 24)),  Text(1073, Utf8(0, 28, 32)),  Text(1074, I32(0, 60)),
    Text(1075, I32(0, 64)),  Text(1076, Utf8(0, 68, 32)),  Text(1077, I32(0, 100)),
    Text(1078, I32(0, 104)), Text(1079, Utf8(0, 108, 32)), Text(1080, I32(0, 140)),
    Text(1081, I32(0, 144)), Text(1082, Utf8(0, 148, 32)), Text(1083, I32(0, 180)),
    Text(1084, I32(0, 184)), Text(1085, Utf8(0, 188, 32)), Text(1086, I32(0, 220)),
    Text(1087, I32(0, 224)), Text(1088, Utf8(0, 228, 32)),
};
constexpr EditRule kEdits[] = {AnsiLimit(1073, 32), AnsiLimit(1076, 32), AnsiLimit(1079, 32),
                               AnsiLimit(1082, 32), AnsiLimit(1085, 32), AnsiLimit(1088, 32)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgCard", CDlgCfgCard::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Buttons(CDlgCfgCard::kSaveId, CDlgCfgCard::kRefreshId)
        .OwnProgress();
PAGES_CHECK_DESCRIPTION(kDescription);

constexpr int kSourceIp = 783;
constexpr int kDestinationIp = 784;
constexpr size_t kMaskAt = 16;
constexpr size_t kGroupsAt = 292;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCfgCard, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgCfgCard::CDlgCfgCard(bool withTemplate) : CDescribedCfgPage(kDescription, withTemplate) {}

CDlgCfgCard::~CDlgCfgCard() = default;

const pages::PageDescription& CDlgCfgCard::PageDescription() {
    return kDescription;
}

void CDlgCfgCard::InitPage() {
    CDescribedCfgPage::InitPage();
    m_boxes.clear();
    // The device's channel count only indexes the 32 boxes once limited to them.
    const int channels = std::min<int>(m_owner ? m_owner->GetChannelCount() : 0, kMaxBoxes);
    CRect anchor;
    if (CWnd* destination = GetDlgItem(kDestinationIp)) {
        destination->GetWindowRect(&anchor);
        ScreenToClient(&anchor);
    }
    for (int i = 0; i < channels; ++i) {
        auto box = std::make_unique<CButton>();
        const int x = anchor.left + 25 * (i % 16);
        const int y = anchor.bottom + 10 + 25 * (i / 16);
        CString number;
        number.Format("%d", i + 1);
        box->Create(number, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP,
                    CRect(x, y, x + 22, y + 22), this, static_cast<UINT>(kFirstBoxId + i));
        box->SetFont(GetFont());
        m_boxes.push_back(std::move(box));
    }
    if (auto* group = static_cast<CComboBox*>(GetDlgItem(1089))) {
        group->ResetContent();
        group->AddString(LangText("datagrp1"));
        group->SetCurSel(0);
    }
}

int CDlgCfgCard::LoadConfig() {
    const int r = CDescribedCfgPage::LoadConfig();
    // A failed first read shows the zeroed record; saving it would overwrite
    // the device's settings with zeros, so Save waits for a good read.
    m_everRead = m_everRead || r == 1;
    EnableControl(kSaveId, m_everRead ? TRUE : FALSE);
    return r;
}

int CDlgCfgCard::ShowConfig() {
    if (m_editCopy) {
        if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kSourceIp))) {
            ip->SetAddress(ORLEX::Bytes::loadBE32(m_editCopy));
        }
        if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kDestinationIp))) {
            ip->SetAddress(ORLEX::Bytes::loadBE32(m_editCopy + 8));
        }
        const uint32_t mask = ORLEX::Bytes::loadLE32(m_editCopy + kMaskAt);
        for (size_t i = 0; i < m_boxes.size(); ++i) {
            m_boxes[i]->SetCheck((mask >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    return CDescribedCfgPage::ShowConfig();
}

int CDlgCfgCard::ReadControls() {
    if (m_editCopy) {
        uint32_t mask = 0;  // bits of channels beyond the count stay clear
        for (size_t i = 0; i < m_boxes.size(); ++i) {
            if (m_boxes[i]->GetCheck() == BST_CHECKED) {
                mask |= 1u << i;
            }
        }
        ORLEX::Bytes::storeLE32(m_editCopy + kMaskAt, mask);
        DWORD address = 0;
        if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kSourceIp))) {
            ip->GetAddress(address);
            ORLEX::Bytes::storeBE32(m_editCopy, address);
        }
        if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kDestinationIp))) {
            ip->GetAddress(address);
            ORLEX::Bytes::storeBE32(m_editCopy + 8, address);
        }
    }
    const int r = CDescribedCfgPage::ReadControls();
    if (m_editCopy) {
        for (int i = 0; i < 6; ++i) {
            StoreCardTitle(*this, 1073 + 3 * i, m_editCopy + 20 + 40 * i + 8);
        }
    }
    return r;
}

void CDlgCfgCard::EditGroup(int group) {
    if (group < 0 || group >= 6 || !m_editCopy) {
        return;
    }
    uint8_t* bytes = m_editCopy + kGroupsAt + static_cast<size_t>(group) * kGroupBytes;
    CDlgATM popup(this);
    popup.SetControl(m_control);
    std::memcpy(popup.m_group, bytes, kGroupBytes);
    if (popup.DoModal() == IDOK) {
        std::memcpy(bytes, popup.m_group, kGroupBytes);  // the device sees it on save
    }
}

BOOL CDlgCfgCard::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED) {
        // The Save button is IDOK, which a page's OnOK would swallow.
        if (static_cast<int>(nID) == kSaveId) {
            Save();
            return TRUE;
        }
        for (int g = 0; g < 6; ++g) {
            if (static_cast<int>(nID) == kGroupButtons[g]) {
                EditGroup(g);
                return TRUE;
            }
        }
    }
    return CDescribedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgCfgCard::OnDestroy() {
    m_boxes.clear();
    Default();
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgCard>(CDlgCfgCard::kPageId, "CDlgCfgCard",
                                                  CDlgCfgCard::IDD, &kDescription));
