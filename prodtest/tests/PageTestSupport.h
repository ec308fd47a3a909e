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

// An edit control that records every non-empty text set into it.
class CTextRecorder : public CEdit {
public:
    std::vector<std::string> m_texts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The page with a record of the WM_RESUME_SCAN and WM_BANDWIDTH_RESULT
// messages that reached it and of the texts set into its signal field 1047.
class TestPage : public CDlgConfiguration {
public:
    using CDlgConfiguration::CDlgConfiguration;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    const std::vector<std::string>& SignalTexts() const { return m_signalBox.m_texts; }
    // As a check of the page does while it runs (its boxes stay away).
    void SetPageCheckRunning(int running) { m_pageCheckRunning = running; }

    int m_resumeScans = 0;
    int m_bandwidthResults = 0;

private:
    CTextRecorder m_signalBox;  // 1047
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
