#include "browserctl/pages/system/CDlgBackCfg.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/ConfigFileFolder.h"

namespace {

using namespace pages;

enum Record : int { kDecoderAbility, kKind };

// The area boxes.
constexpr int kAll = 597, kGeneral = 599, kRecording = 600, kNetwork = 601, kMotion = 602,
              kOutput = 603, kEncoding = 604, kSerial = 605, kAlarms = 606, kPtz = 477,
              kNames = 608, kException = 612, kPlatform = 615;
constexpr int kRestoreButton = 598, kExportButton = 611, kImportButton = 613;
constexpr int kExportArea = 777;

constexpr uint32_t kRestoreAll = 0x80000000u;

struct Area {
    int box;
    int mask;
    int progress;  // reported after the area, restored or not
};
// The order of the single restores; network comes last because restoring it
// may take the device away.
constexpr Area kAreas[] = {
    {kGeneral, 0x1, 10},  {kRecording, 0x4, 20},   {kMotion, 0x40, 40},    {kOutput, 0x100, 50},
    {kEncoding, 0x2, 60}, {kSerial, 0x8, 70},      {kAlarms, 0x20, 80},    {kPtz, 0x80, 90},
    {kNames, 0x200, 95},  {kException, 0x400, 96}, {kPlatform, 0x800, 98}, {kNetwork, 0x10, 99},
};
// What "all" checks and disables (not the platform-access box).
constexpr int kAllToggles[] = {kGeneral, kEncoding, kRecording, kNetwork, kMotion,   kAlarms,
                               kSerial,  kPtz,      kOutput,    kNames,   kException};

// The grid of the visible boxes: twelve positions, left then right, row by row (pixels).
constexpr int kGridTop = 70, kGridRowStep = 31, kGridHeight = 23;
constexpr int kGridLeft[2] = {183, 342};
constexpr int kGridRight[2] = {306, 465};
constexpr int kGridPositions = 12;

constexpr RecordSpec kRecords[] = {
    Ability("decoder", 41, 24),
    Ability("device kind", 59, 4),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 398),   TextId(303, 398),
    TextId(596, 574),        TextId(kAll, 969),
    TextId(kGeneral, 970),   TextId(kRecording, 971),
    TextId(kNetwork, 972),   TextId(kMotion, 160),
    TextId(kOutput, 973),    TextId(kEncoding, 974),
    TextId(kSerial, 975),    TextId(kAlarms, 976),
    TextId(kPtz, 977),       TextId(kNames, 978),
    TextId(kException, 982), TextId(kRestoreButton, 124),
    TextId(607, 979),        TextId(kExportButton, 206),
    TextId(614, 981),        TextId(kImportButton, 207),
    TextId(609, 980),
};

constexpr ComboItem kExportAreas[] = {ItemId(195), ItemId(310), ItemId(147), ItemId(184)};
constexpr ComboFill kCombos[] = {ComboItems(kExportArea, kExportAreas)};

constexpr PageDescription kDescription = PageDescription("CDlgBackCfg", CDlgBackCfg::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .StartFocus(WM_USER + 28, kAll);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgBackCfg>(CDlgBackCfg::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner |
                                                    kHandInfo));

const char kFilter[] = "coi Files (*.coi)|*.coi||";

}  // namespace

CDlgBackCfg::CDlgBackCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgBackCfg::PageDescription() {
    return kDescription;
}

bool CDlgBackCfg::Decoder() const {
    return Answered(kDecoderAbility) && Byte(kDecoderAbility, 8) == 1;
}

void CDlgBackCfg::HideBox(int box) {
    if (CWnd* c = GetDlgItem(box)) {
        c->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        c->ShowWindow(SW_HIDE);
    }
}

void CDlgBackCfg::OnOpening() {
    if (CWnd* areas = GetDlgItem(kExportArea)) {
        areas->SendMessage(CB_SETCURSEL, 0);
    }
    const bool decoder = Decoder();
    const bool noChannels = InfoByte(kInfoBytes) == 0;
    int next = 0;
    auto place = [&](int box) {
        CWnd* c = GetDlgItem(box);
        if (!c || next >= kGridPositions) {
            return;
        }
        const int row = next / 2;
        const int column = next % 2;
        const int top = kGridTop + kGridRowStep * row;
        c->MoveWindow(kGridLeft[column], top, kGridRight[column] - kGridLeft[column], kGridHeight);
        c->ShowWindow(SW_SHOW);
        ++next;
    };
    place(kGeneral);
    if (decoder || noChannels) {
        HideBox(kEncoding);
    } else {
        place(kEncoding);
    }
    if (decoder) {
        HideBox(kRecording);
    } else {
        place(kRecording);
    }
    place(kAlarms);
    place(kNetwork);
    // On a decoder the channel-names box keeps its template place but still uses a position.
    if (decoder) {
        ++next;
    } else {
        place(kNames);
    }
    HideBox(kException);
    if (Answered(kKind)) {
        const uint32_t kind = U32(kKind, 0);
        if (kind == 101 || kind == 102) {
            HideBox(kOutput);
        } else {
            place(kOutput);
        }
    }
    if (decoder) {
        HideBox(kPtz);
    } else {
        place(kPtz);
    }
    HideBox(kMotion);
    place(kSerial);
}

BOOL CDlgBackCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED && GetSafeHwnd()) {
        switch (static_cast<int>(nID)) {
            case kAll:
                OnAllToggled();
                return TRUE;
            case kRestoreButton:
                OnRestore();
                return TRUE;
            case kExportButton:
                OnExport();
                return TRUE;
            case kImportButton:
                OnImport();
                return TRUE;
            default:
                break;
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgBackCfg::OnAllToggled() {
    const bool all = Checked(kAll);
    for (int box : kAllToggles) {
        if (CWnd* c = GetDlgItem(box)) {
            c->SendMessage(BM_SETCHECK, all ? BST_CHECKED : BST_UNCHECKED);
            c->EnableWindow(all ? FALSE : TRUE);
        }
    }
}

int CDlgBackCfg::Ask(const CString& text, UINT style) {
    CWnd* over = m_owner ? static_cast<CWnd*>(m_owner) : this;
    return over->MessageBox(text, "", style);
}

void CDlgBackCfg::OnRestore() {
    if (Decoder()) {
        HideBox(kRecording);
        HideBox(kPtz);
        if (InfoByte(kInfoBytes) == 0) {
            HideBox(kMotion);
            HideBox(kEncoding);
        }
    }
    const bool all = Checked(kAll);
    // Every restore is confirmed: the network one (and everything) with its own warning.
    const CString question =
        all || Checked(kNetwork) ? Text(353) : Text(825) + ":" + Text(124) + "?";
    if (Ask(question, MB_YESNO) != IDYES) {
        return;
    }
    IPageControl* control = Control();
    auto restore = [&](uint32_t mask) {
        return control ? control->RestoreDefaults(Login(), static_cast<int>(mask)) : -1;
    };
    ReportProgress(1, 0);
    bool ok = true;
    bool close = false;
    if (all) {
        ReportProgress(2, 50);
        ok = restore(kRestoreAll) == 1;
        close = ok;
    } else {
        for (const Area& a : kAreas) {
            if (Checked(a.box)) {
                const bool done = restore(static_cast<uint32_t>(a.mask)) == 1;
                ok = ok && done;
                close = close || (a.box == kNetwork && done);
            }
            ReportProgress(2, a.progress);
        }
    }
    ReportProgress(2, 100);
    ReportProgress(3, ok ? 1 : -1);
    if (close && control) {
        control->FireCloseIE(7);
    }
}

void CDlgBackCfg::OnExport() {
    const std::string folder = syspages::ConfigFileFolder();
    CFileDialog dialog(FALSE, "coi", (folder + "/").c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kFilter, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const std::string path = dialog.GetPathName().str();
    if (path.empty()) {
        return;
    }
    int result = -1;
    if (syspages::PathInsideFolder(path, folder) && Control()) {
        result = Control()->ExportConfigFile(Login(), 0, path.c_str());
    }
    Ask(Text(result == 1 ? 288 : 290), MB_OK | MB_ICONINFORMATION);
}

void CDlgBackCfg::OnImport() {
    const std::string folder = syspages::ConfigFileFolder();
    CFileDialog dialog(TRUE, nullptr, (folder + "/").c_str(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const std::string path = dialog.GetPathName().str();
    if (path.empty()) {
        return;
    }
    if (!syspages::ConfigFileAcceptable(path, syspages::ConfigFileMaxBytes())) {
        Ask(Text(290), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Ask(Text(349), MB_YESNO) != IDYES) {
        return;
    }
    const int result = Control() ? Control()->ImportConfigFile(Login(), path.c_str()) : -1;
    if (result == 1) {
        Ask(Text(288), MB_OK | MB_ICONINFORMATION);
        Control()->FireCloseIE(8);
    } else {
        Ask(Text(290), MB_OK | MB_ICONINFORMATION);
    }
}
