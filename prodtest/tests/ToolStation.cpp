#include "ToolStation.h"

#include <filesystem>

#include "camclient/QELSdkApi.h"
#include "prodtest/Resource.h"
#include "prodtest/ToolResource.h"
#include "testing/Files.h"
#include "testing/Wait.h"

namespace corvalatest {

CListCtrl& ToolList(CDialog& dialog) {
    return *static_cast<CListCtrl*>(mfc::CUiDriver::Item(dialog, IDC_TOOL_DEVICE_LIST));
}

std::vector<std::string> ToolColumn(CDialog& dialog, int col) {
    std::vector<std::string> texts;
    CListCtrl& list = ToolList(dialog);
    for (int r = 0; r < list.GetItemCount(); ++r) {
        texts.push_back(list.GetItemText(r, col).str());
    }
    return texts;
}

std::string WindowTitle(CWnd& window) {
    CString title;
    window.GetWindowText(title);
    return title.str();
}

size_t ToolStationTest::SimOfRow(int row) {
    static const size_t kSimOfRow[] = {1, 2, 0};
    return kSimOfRow[row];
}

std::string ToolStationTest::UpgradeDir(size_t s) const {
    return m_folder->path() + "/firmware" + std::to_string(s);
}

void ToolStationTest::StartToolDevices(const std::vector<std::string>& extra,
                                       const std::vector<std::vector<std::string>>& lineExtra) {
    std::vector<std::string> lines = ThreeDevices();
    std::vector<std::vector<std::string>> perLine;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::filesystem::create_directories(UpgradeDir(i));
        std::string control = m_folder->path() + "/control" + std::to_string(i);
        ASSERT_TRUE(orlextest::writeFile(control, std::string_view()));
        // Device i answers (i x 300) ms late, so the rows arrive out of address order.
        std::vector<std::string> args = {"--upgrade-dir", UpgradeDir(i), "--control", control};
        if (i > 0) {
            args.insert(args.end(), {"--fault", "late=" + std::to_string(300 * i) + "@0"});
        }
        if (i < lineExtra.size()) {
            args.insert(args.end(), lineExtra[i].begin(), lineExtra[i].end());
        }
        perLine.push_back(args);
    }
    m_sim = std::make_unique<orlextest::DevsimLab>(*m_lab, lines, extra, perLine);
    ASSERT_TRUE(m_sim->ok());
}

void ToolStationTest::OpenAndCheckAll(int rows) {
    OpenDialog();
    FinishSearch(rows);
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SELECT_ALL));
    for (int r = 0; r < rows; ++r) {
        ASSERT_TRUE(List().GetCheck(r)) << r;
    }
}

void ToolStationTest::SetMissing(size_t s, bool missing) {
    std::string control = m_folder->path() + "/control" + std::to_string(s);
    ASSERT_TRUE(orlextest::writeFile(control, missing ? "fault missing\n" : "\n"));
    // The simulator reads its control file every 100 ms: ask for its key until
    // the answer stops (or comes again).
    const orlextest::DevsimDevice& d = m_sim->devices()[s];
    const uint16_t ids[2] = {d.id0, d.id1};
    bool held = orlextest::waitFor(
        [&] {
            char key[76];
            int rc = QELSDK_AdvDeviceConfig(ids, 1280, nullptr, 0, key, sizeof key, 200);
            return missing ? rc == -101 : rc == 0;
        },
        10000);
    ASSERT_TRUE(held) << "the fault did not take hold";
}

bool ToolStationTest::RunTool(int buttonId, const std::function<void(CDialog&)>& script) {
    bool opened = false;
    m_driver->ExpectModal([&](CDialog& dialog) {
        opened = true;
        script(dialog);
    });
    EXPECT_TRUE(m_driver->Click(*m_dlg, buttonId));
    return opened;
}

}  // namespace corvalatest
