#pragma once

// The station of the tool-dialog tests: the three devices of the list tests,
// each simulator with its own firmware folder and control file (faults can
// be switched while it runs), the main dialog with every row checked, and
// the tool dialog a main-dialog button opens, driven by a script.

#include <functional>
#include <string>
#include <vector>

#include "CorvalaStation.h"

namespace corvalatest {

// The device list of a tool dialog, and column col of its rows top to bottom.
CListCtrl& ToolList(CDialog& dialog);
std::vector<std::string> ToolColumn(CDialog& dialog, int col);
// The title of a window.
std::string WindowTitle(CWnd& window);

class ToolStationTest : public StationTest {
protected:
    // After the search the rows are, by address: device line 1, 2, 0.
    static size_t SimOfRow(int row);

    // Starts the three devices; extra goes to every simulator, lineExtra[i]
    // to line i's only (faults, timings).
    void StartToolDevices(const std::vector<std::string>& extra = {},
                          const std::vector<std::vector<std::string>>& lineExtra = {});
    // Opens the main dialog, waits for the search to list rows devices and
    // checks every row.
    void OpenAndCheckAll(int rows);
    // Replaces the run-time faults of simulator s (its control file) and
    // waits until they hold on the search channel (missing: no answer).
    void SetMissing(size_t s, bool missing);
    // Where simulator s stores firmware it received.
    std::string UpgradeDir(size_t s) const;
    // Clicks the main-dialog button id; script runs inside the tool dialog
    // that opens (it must close it). False when no dialog opened.
    bool RunTool(int buttonId, const std::function<void(CDialog&)>& script);
};

}  // namespace corvalatest
