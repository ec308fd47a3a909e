#include "browserctl/pages/record/CDlgTimeWeek.h"

#include <algorithm>
#include <iterator>

#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/record/CDlgTimeDay.h"

using namespace schedule;

BEGIN_MESSAGE_MAP(CDlgTimeWeek, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, CDlgTimeWeek::kFirstSetId, CDlgTimeWeek::kFirstSetId + 6,
                 &CDlgTimeWeek::OnSet)
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgTimeWeek::CDlgTimeWeek(CWnd* parent) : CDialog(IDD, parent) {}

CDlgTimeWeek::~CDlgTimeWeek() = default;

bool CDlgTimeWeek::SetWeek(const uint8_t* bytes, size_t size) {
    return DecodeWeek(bytes, size, 0, m_week);
}

bool CDlgTimeWeek::GetWeek(uint8_t* bytes, size_t size) const {
    return EncodeWeek(m_week, bytes, size, 0);
}

BOOL CDlgTimeWeek::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(pages::PageText(m_control, 544, nullptr));  // tmwkWnd
    for (int d = 0; d < kDays; ++d) {
        SetDlgItemText(kFirstSetId + d, pages::PageText(m_control, 139, nullptr));  // strShezhi
    }
    SetDlgItemText(IDOK, pages::PageText(m_control, 100, nullptr));
    SetDlgItemText(IDCANCEL, pages::PageText(m_control, 101, nullptr));
    CRect client;
    GetClientRect(&client);
    RECT chart{client.left + 12, client.top + 10, client.right - 80, client.bottom - 30};
    m_bar.Create(m_control, chart, 1, 1, &kEnabledColour);
    BuildTable();
    return TRUE;
}

void CDlgTimeWeek::BuildTable() {
    for (int d = 0; d < kDays; ++d) {
        for (int s = 0; s < kSectionsPerDay; ++s) {
            for (int g = 0; g < CWeekTimeBar::kGroups; ++g) {
                for (int t = 0; t < CWeekTimeBar::kTypes; ++t) {
                    m_bar.Segment(d, s, g, t) = {};
                }
            }
            if (m_week[d][s].flags & kMotionBit) {
                m_bar.Segment(d, s, 0, 0) = PainterInterval(m_week[d][s]);
            }
        }
    }
}

void CDlgTimeWeek::OnSet(UINT id) {
    EditDay(static_cast<int>(id) - kFirstSetId);
}

void CDlgTimeWeek::EditDay(int day) {
    if (day < 0 || day >= kDays) {
        return;
    }
    CDlgTimeDay dlg(this);
    dlg.m_control = m_control;
    dlg.m_mode = CDlgTimeDay::kModeEnableOnly;
    dlg.m_dayIndex = day;
    std::copy(std::begin(m_week[day]), std::end(m_week[day]), std::begin(dlg.m_sections));
    if (dlg.DoModal() == IDOK) {
        for (int j = 0; j < kDays; ++j) {
            if (j == day || dlg.m_copyFlags[j] == 1) {
                CopyDay(dlg.m_sections, m_week, j);
            }
        }
    }
    BuildTable();
    Invalidate();
}

void CDlgTimeWeek::OnPaint() {
    CPaintDC dc(this);
    m_bar.Draw(&dc);
}
