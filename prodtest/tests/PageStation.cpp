#include "PageStation.h"

#include "camclient/QELSdkApi.h"
#include "platform/mfc/CControlsDriver.h"
#include "prodtest/Resource.h"

namespace corvalatest {

void PageStationTest::TearDown() {
    if (m_page && m_page->GetSafeHwnd()) {
        m_page->DestroyWindow();
    }
    m_page.reset();
    g_AutoCheckRunning = 0;
    StationTest::TearDown();
}

void PageStationTest::StartStation(const std::vector<std::string>& lines) {
    StartDevices(lines);
    OpenDialog();
    FinishSearch(static_cast<int>(lines.size()));
}

void PageStationTest::OpenPage(int row) {
    if (row >= 0) {
        ASSERT_TRUE(mfc::CControlsDriver::ClickListItem(List(), row, 1));
    }
    m_page = std::make_unique<TestPage>(m_dlg.get());
    ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION, m_dlg.get()));
    m_driver->PumpUntilIdle();
}

CTreeCtrl& PageStationTest::Tree() {
    return *static_cast<CTreeCtrl*>(mfc::CUiDriver::Item(*m_page, IDC_DEVICE_TREE));
}

HTREEITEM PageStationTest::TreeItem(int i) {
    HTREEITEM item = Tree().GetRootItem();
    while (item && i-- > 0) {
        item = Tree().GetNextSiblingItem(item);
    }
    return item;
}

std::string PageStationTest::Text(int id) {
    return mfc::CUiDriver::Text(*m_page, id).str();
}

std::vector<mfc::PromptRequest> PageStationTest::Prompts() {
    return m_driver->Prompter().Prompts();
}

}  // namespace corvalatest
