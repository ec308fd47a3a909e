#pragma once

// A test station for Corvala's dialogs: the test process moves into a
// network namespace (every search stays inside it), the program runs as if it
// lay in a private program folder (ini, language file, version.txt) with a
// private data folder, and devsim may play devices in the device namespace,
// each at its own address on port 9008 (the main dialog's login port).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CUiDriver.h"
#include "prodtest/CQelCfgHelperDlg.h"
#include "testing/DevsimLab.h"
#include "testing/NetnsLab.h"
#include "testing/TempDir.h"

namespace corvalatest {

// The three devices of the list tests, in the order they answer (device i
// after i x the reply spacing); by address they sort 1, 2, 0.
std::vector<std::string> ThreeDevices();
// After the search the list rows are, by address: device line 1, 2, 0.
constexpr size_t kSimOfRow[] = {1, 2, 0};

// A fixture with a private program folder (configuration ini, language
// file, version.txt, icons), a private data folder and a driver.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes key=value into the configuration ini of the program folder.
    void WriteIni(const std::string& section, const std::string& key, const std::string& value);
    // Saves a screenshot of wnd into the build folder.
    void ScreenshotOf(CWnd& wnd, const std::string& name);

    std::string ProgramDir() const { return m_folder->path() + "/program/"; }
    std::string DataDir() const { return m_folder->path() + "/data/corvala/"; }
    std::string IniPath() const { return ProgramDir() + "corvala.ini"; }

    std::unique_ptr<orlextest::TempDir> m_folder;
    std::unique_ptr<mfc::CUiDriver> m_driver;
};

// A fixture with a station and a driver. SetUp skips without root.
class StationTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts devsim with these device lines (see ThreeDevices); extra
    // arguments go to every simulator.
    void StartDevices(const std::vector<std::string>& lines,
                      const std::vector<std::string>& extra = {});
    // Opens the main dialog modeless (its start-up runs, with a first search).
    void OpenDialog();
    // Waits until the list has rows rows, then until the countdown ended the
    // search (the search button is enabled again); both bounded.
    void FinishSearch(int rows);
    // The journal lines of the device of a list row (ThreeDevices), without
    // their "device 0 " prefix; whether one of them is what.
    std::vector<std::string> Requests(int row);
    bool HasRequest(int row, const std::string& what);
    // The device list and a cell of it.
    CListCtrl& List();
    std::string Cell(int row, int col);
    // Column col of every row, top to bottom.
    std::vector<std::string> ColumnTexts(int col);
    // Saves a screenshot of the dialog into the build folder.
    void Screenshot(const std::string& name) { ScreenshotOf(*m_dlg, name); }

    std::unique_ptr<orlextest::NetnsLab> m_lab;
    std::unique_ptr<orlextest::DevsimLab> m_sim;
    std::unique_ptr<CQelCfgHelperDlg> m_dlg;
};

}  // namespace corvalatest
