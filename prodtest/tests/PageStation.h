#pragma once

// The configuration page over the station's main dialog, against devsim: the
// main dialog searched, a list row selected, the page opened modeless on it
// (autoRunEnable 0: the page activates that device by itself).

#include <memory>
#include <string>
#include <vector>

#include "CorvalaStation.h"
#include "PageTestSupport.h"

namespace corvalatest {

class PageStationTest : public StationTest {
protected:
    void TearDown() override;
    // devsim with lines, the main dialog with its first search done.
    void StartStation(const std::vector<std::string>& lines = ThreeDevices());
    // Selects list row (-1: none), then opens the page modeless over the main dialog.
    void OpenPage(int row);
    CTreeCtrl& Tree();
    // The tree item of position i (top to bottom).
    HTREEITEM TreeItem(int i);
    std::string Text(int id);
    std::vector<mfc::PromptRequest> Prompts();

    std::unique_ptr<TestPage> m_page;
};

}  // namespace corvalatest
