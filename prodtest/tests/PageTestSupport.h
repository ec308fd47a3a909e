#pragma once

// The configuration page in the tests: a page class that records what the
// page's parts post to it, the start-up state the main dialog readies for
// its pages (for pages opened alone), and small readers of the page.

#include <QImage>

#include <string>
#include <vector>

#include "platform/mfc/CUiDriver.h"
#include "prodtest/CDlgConfiguration.h"

namespace corvalatest {

// The page with a record of the WM_RESUME_SCAN messages that reached it.
class TestPage : public CDlgConfiguration {
public:
    using CDlgConfiguration::CDlgConfiguration;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_resumeScans = 0;
};

// What the main dialog's start-up readies for the pages: program paths,
// configuration ini, secrets file (of the program set for the test).
void PrepareProgramAlone();

// Control id's rectangle in the page's client pixels.
RECT RectInPage(CWnd& page, int id);
// The picture of a screenshot file.
QImage LoadShot(const std::string& name);
// The share of the pixels of rect in shot that have colour (within tolerance per channel).
double ShareOfColour(const QImage& shot, const RECT& rect, QRgb colour, int tolerance = 8);

// The page's visible controls (all children, also group boxes) by id, in
// creation order; id -1 for the unnamed ones.
std::vector<CWnd*> VisibleControls(CWnd& page);

// A dialog laid out in order (gtest expectations): it fits a 1366 x 768
// screen with a task bar and a title bar, every visible control lies in it,
// no two overlap (group boxes hold others), every text of a label, button or
// combo entry fits its control. Returns the number of visible controls.
size_t ExpectOrderlyLayout(CWnd& dialog);

// The end of a test's dialog: destroys it when it is still open, lets the
// driver finish and reports what the driver saw (dialogs left open,
// unexpected modal dialogs) as failures. Either may be null.
void CloseTestDialog(mfc::CUiDriver* driver, CWnd* dialog);

}  // namespace corvalatest
