#include "browserctl/pages/media/CDlgHYPage2.h"

#include <algorithm>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/media/NumberedBoxes.h"

using namespace pages;
using P = CDlgHYPage2;

namespace {

constexpr ComboItem kPositions[] = {ItemKey("LeftUp", 0), ItemKey("RightUp", 1),
                                    ItemKey("LeftDown", 2), ItemKey("RightDown", 3)};
constexpr ComboFill kCombos[] = {ComboItems(P::kPosition, kPositions)};
constexpr Binding kBindings[] = {ComboValue(P::kPosition, I32(0, 196))};

constexpr PageDescription kDescription = PageDescription("CDlgHYPage2", P::IDD)
                                             .Records(media::kSensorSetRecords)
                                             .Combos(kCombos)
                                             .Bindings(kBindings);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgHYPage2, CEnvSetTabPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgHYPage2::CDlgHYPage2() : CEnvSetTabPage(kDescription) {}

void CDlgHYPage2::InitPage() {
    CEnvSetTabPage::InitPage();
    SDK_DEVICEINFO info{};
    const int channels =
        m_control != nullptr && m_control->GetDeviceInfo(m_login, &info) == 1 ? info.channels : 0;
    m_boxCount = std::min(channels, kMaxBoxes);
    media::CreateNumberedBoxes(*this, m_boxes, m_boxCount, kFirstChannelBox, kChannelLabel, 66, 20,
                               8);
}

int CDlgHYPage2::ShowConfig() {
    if (const media::EnvSensorSet* set = Record()) {
        for (int i = 0; i < m_boxCount; ++i) {
            m_boxes[i].SetCheck((set->osdChannels >> i) & 1u ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    return CEnvSetTabPage::ShowConfig();
}

int CDlgHYPage2::ReadControls() {
    if (media::EnvSensorSet* set = Record()) {
        uint32_t mask = 0;
        for (int i = 0; i < m_boxCount; ++i) {
            if (m_boxes[i].GetCheck() == BST_CHECKED) {
                mask |= 1u << i;
            }
        }
        set->osdChannels = mask;
    }
    return CEnvSetTabPage::ReadControls();
}

void CDlgHYPage2::OnDestroy() {
    for (int i = 0; i < m_boxCount; ++i) {
        m_boxes[i].DestroyWindow();
    }
    m_boxCount = 0;
    CEnvSetTabPage::OnDestroy();
}
