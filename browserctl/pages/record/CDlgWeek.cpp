#include "browserctl/pages/record/CDlgWeek.h"

#include <algorithm>
#include <iterator>

#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/record/CDlgDay.h"

using namespace schedule;

namespace {
constexpr COLORREF kPlanColour = 0x578B2E;
}  // namespace

BEGIN_MESSAGE_MAP(CDlgWeek, CFixedCfgPage)
ON_CONTROL_RANGE(BN_CLICKED, CDlgWeek::kFirstSetId, CDlgWeek::kFirstSetId + 6, &CDlgWeek::OnSet)
ON_BN_CLICKED(CDlgWeek::kConfirmId, &CDlgWeek::OnConfirm)
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgWeek::CDlgWeek() : CFixedCfgPage(nullptr) {
    m_nIDTemplate = IDD;
}

CDlgWeek::~CDlgWeek() = default;

BOOL CDlgWeek::OnInitDialog() {
    CFixedCfgPage::OnInitDialog();
    for (int d = 0; d < kDays; ++d) {
        SetDlgItemText(kFirstSetId + d, pages::PageText(Control(), 0, "setstr"));
    }
    CRect client;
    GetClientRect(&client);
    RECT chart{client.left + 12, client.top + 10, client.right - 80, client.bottom - 30};
    // The page's own control pointer stays null; the painter's day labels and
    // the day editor's texts are the language file's keys, read through the
    // owner's control.
    m_painter.Create(Control(), chart, &kPlanColour);
    int returned = 0;
    if (IPageControl* control = Control()) {
        // Not checked: on failure the zeroed or previous record is shown.
        control->AdapterGetDevConfig(Login(), kCommand, -1, m_record, kRecordBytes, &returned,
                                     kReadWaitMs);
    }
    BuildTable();
    return TRUE;
}

void CDlgWeek::BuildTable() {
    m_painter.ClearSegments();
    Week week;
    DecodeWeek(m_record, kRecordBytes, kWeekOffset, week);
    for (int d = 0; d < kDays; ++d) {
        for (int s = 0; s < kSectionsPerDay; ++s) {
            m_painter.Segment(d, s) =
                week[d][s].flags != 0 ? PainterInterval(week[d][s]) : Interval{};
        }
    }
}

void CDlgWeek::OnSet(UINT id) {
    EditDay(static_cast<int>(id) - kFirstSetId);
}

void CDlgWeek::EditDay(int day) {
    if (day < 0 || day >= kDays) {
        return;
    }
    Week week;
    DecodeWeek(m_record, kRecordBytes, kWeekOffset, week);
    CDlgDay dlg(this);
    dlg.m_control = Control();
    dlg.m_mode = CDlgTimeDay::kModeEnableOnly;
    dlg.m_dayIndex = day;
    std::copy(std::begin(week[day]), std::end(week[day]), std::begin(dlg.m_sections));
    if (dlg.DoModal() != IDOK) {
        return;
    }
    for (int j = 0; j < kDays; ++j) {
        if (dlg.m_copyFlags[j] == 1) {
            CopyDay(dlg.m_sections, week, j);
        }
    }
    EncodeWeek(week, m_record, kRecordBytes, kWeekOffset);
    BuildTable();
    Write();
    Invalidate();
}

void CDlgWeek::OnConfirm() {
    Write();
}

void CDlgWeek::Write() {
    IPageControl* control = Control();
    const int result =
        control ? control->SetDevConfig(Login(), kCommand, -1, m_record, kRecordBytes) : -1;
    if (result != 1) {
        // The write used to go unchecked; the window shows its failure box.
        ReportProgress(3, -1);
    }
}

void CDlgWeek::OnPaint() {
    CPaintDC dc(this);
    m_painter.Draw(&dc);
}

PAGES_REGISTER_PAGE(pages::HandWrittenFixedEntry<CDlgWeek>(CDlgWeek::kPageId, "CDlgWeek",
                                                           CDlgWeek::IDD, 0, pages::kHandOwner));
