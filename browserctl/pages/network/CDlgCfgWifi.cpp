#include "browserctl/pages/network/CDlgCfgWifi.h"

#include <algorithm>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"

namespace {

using namespace pages;

// The record as read when the window was made, and the save's fresh read.
enum Record : int { kWifi, kFresh };
constexpr int kName = 307, kPassword = 309, kSave = 308;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("wifi", 117, 192),
    AdapterRecord("wifi again", 117, 192),
};

constexpr TextSpec kTexts[] = {
    TextKey(1193, "wifiname"),
    TextKey(1194, "wifipass"),
    TextKey(kSave, "wifisave"),
    TextKey(1196, "wifiset"),
};

constexpr PageDescription kDescription = PageDescription("CDlgCfgWifi", CDlgCfgWifi::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Buttons(kSave, 0);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgCfgWifi>(CDlgCfgWifi::kPageId, kDescription, kHandOwner));

// The text in the ANSI code page at offset: at most used bytes and a
// terminator, zero-filled up to used + 1 bytes (cut at a character boundary).
void PutText(uint8_t* record, size_t size, size_t offset, int used, const CString& text) {
    if (offset + static_cast<size_t>(used) + 1 > size) {
        return;
    }
    std::fill(record + offset, record + offset + used + 1, uint8_t{0});
    FieldRef to{record, size, offset, kFieldAnsi, used};
    FillTextField(to, text);
}

}  // namespace

CDlgCfgWifi::CDlgCfgWifi() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgCfgWifi::PageDescription() {
    return kDescription;
}

void CDlgCfgWifi::OnOpening() {
    for (int id : {kName, kPassword}) {
        if (CWnd* edit = GetDlgItem(id)) {
            edit->SendMessage(EM_LIMITTEXT, 32);
        }
    }
}

// Run once, when the window is made: the texts as the record holds them (the
// record as last held after a failed read).
int CDlgCfgWifi::Refresh() {
    std::vector<uint8_t> kept(RecordBytes(kWifi), RecordBytes(kWifi) + RecordLength(kWifi));
    const bool read = ReadRecord(kWifi) == 1;
    if (!read) {
        std::copy(kept.begin(), kept.end(), RecordData(kWifi));
    }
    ShowFieldAt(kName, kBindText, kWifi, 0, kFieldAnsi, 32);
    ShowFieldAt(kPassword, kBindText, kWifi, 32, kFieldAnsi, 31);
    SetSaveEnabled(read);
    return read ? 1 : 0;
}

int CDlgCfgWifi::Save() {
    CWnd* box = m_owner ? static_cast<CWnd*>(m_owner) : this;
    bool written = ReadRecord(kFresh) == 1;
    if (written) {
        uint8_t* record = RecordData(kFresh);
        const size_t size = RecordLength(kFresh);
        PutText(record, size, 0, 31, ControlText(kName));
        PutText(record, size, 32, 30, ControlText(kPassword));
        written = WriteRecord(kFresh) == 1;
    }
    if (!written) {
        box->MessageBox(Text(0, "SaveFail"), "Error", MB_OK | MB_ICONERROR);
        return 0;
    }
    MessageBox(Text(0, "wifiok"), "", MB_OK | MB_ICONINFORMATION);
    return 1;
}

BOOL CDlgCfgWifi::PreTranslateMessage(MSG* pMsg) {
    CWnd* password = GetDlgItem(kPassword);
    if (pMsg && password && pMsg->hwnd == password->GetSafeHwnd() && pMsg->message == WM_KEYDOWN &&
        pMsg->wParam == VK_SPACE) {
        return TRUE;
    }
    return CFixedCfgPage::PreTranslateMessage(pMsg);
}
