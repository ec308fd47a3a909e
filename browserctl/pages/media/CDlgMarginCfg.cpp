#include "browserctl/pages/media/CDlgMarginCfg.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/media/EncodingRecords.h"

namespace {

using namespace pages;

enum Record : int { kMargin };

constexpr RecordSpec kRecords[] = {
    AdapterRecord("picture margin", CDlgMarginCfg::kCmdMargin, CDlgMarginCfg::kMarginSize),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 765), TextId(822, 769), TextId(821, 767), TextId(823, 770), TextId(820, 768),
    TextId(829, 498), TextId(828, 499), TextId(830, 163), TextId(322, 410), TextId(321, 409),
};

constexpr Step kRefresh[] = {Begin(),       Read(kMargin), Progress(50),
                             ShowRecords(), Progress(100), End()};
constexpr Step kSave[] = {Begin(), Progress(50), Gather(), Write(kMargin), End(), RefreshAgain()};

constexpr PageDescription kDescription = PageDescription("CDlgMarginCfg", CDlgMarginCfg::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgMarginCfg>(CDlgMarginCfg::kPageId, kDescription,
                                                  kHandLogin | kHandControl | kHandOwner));

int EditNumber(CWnd& page, int edit) {
    CString text;
    if (CWnd* e = page.GetDlgItem(edit)) {
        e->GetWindowText(text);
    }
    return std::atoi(text.str().c_str());
}

int SliderPosition(CWnd& page, int slider) {
    CWnd* s = page.GetDlgItem(slider);
    return s ? static_cast<int>(s->SendMessage(TBM_GETPOS)) : 0;
}

}  // namespace

CDlgMarginCfg::CDlgMarginCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgMarginCfg::PageDescription() {
    return kDescription;
}

void CDlgMarginCfg::OnOpening() {
    for (int slider : kSliders) {
        SliderSetRangePos(0, 100, 0, GetDlgItem(slider));
    }
}

void CDlgMarginCfg::AfterShow() {
    const media::ConstSpan record(RecordData(kMargin), static_cast<size_t>(RecordSize(kMargin)));
    for (int r = 0; r < kRows; ++r) {
        // The edits move their sliders (OnEditChange).
        const auto value = static_cast<int32_t>(record.U32(4 + 4 * static_cast<size_t>(r)));
        SetDlgItemText(kEdits[r], std::to_string(value).c_str());
    }
}

void CDlgMarginCfg::AfterGather() {
    const media::Span record{RecordData(kMargin), static_cast<size_t>(RecordSize(kMargin))};
    for (int r = 0; r < kRows; ++r) {
        record.SetU32(4 + 4 * static_cast<size_t>(r),
                      static_cast<uint32_t>(SliderPosition(*this, kSliders[r])));
    }
}

void CDlgMarginCfg::OnEditChange(int row) {
    CWnd* edit = GetDlgItem(kEdits[row]);
    CWnd* slider = GetDlgItem(kSliders[row]);
    if (!edit || !slider) {
        return;
    }
    TruncateEditText(kEditLimit, edit);
    const int number = EditNumber(*this, kEdits[row]);
    if (number != SliderPosition(*this, kSliders[row])) {
        slider->SendMessage(TBM_SETPOS, TRUE, std::clamp(number, 0, 100));
    }
}

void CDlgMarginCfg::OnEditKillFocus(int row) {
    if (CWnd* edit = GetDlgItem(kEdits[row])) {
        ClampEditNumber(0, 100, edit);
    }
}

void CDlgMarginCfg::OnHScroll(HWND slider) {
    for (int r = 0; r < kRows; ++r) {
        CWnd* s = GetDlgItem(kSliders[r]);
        if (s && s->GetSafeHwnd() == slider) {
            const int position = SliderPosition(*this, kSliders[r]);
            if (position != EditNumber(*this, kEdits[r])) {
                SetDlgItemText(kEdits[r], std::to_string(position).c_str());
            }
        }
    }
}

BOOL CDlgMarginCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    for (int r = 0; r < kRows; ++r) {
        if (id == kEdits[r] && nCode == EN_CHANGE) {
            OnEditChange(r);
            return TRUE;
        }
        if (id == kEdits[r] && nCode == EN_KILLFOCUS) {
            OnEditKillFocus(r);
            return TRUE;
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgMarginCfg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = CFixedCfgPage::WindowProc(message, wParam, lParam);
    if (message == WM_HSCROLL) {
        OnHScroll(reinterpret_cast<HWND>(lParam));
    }
    return r;
}
