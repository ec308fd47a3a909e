#pragma once

// What the pages' UI tests share: the Qt application's life, a driver with
// its scripted prompter, the screenshot folder, and small readers of
// records and controls.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"

namespace pagestest {

// A fixture with a UI driver; whatever the driver saw go wrong fails the test.
class PagesUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Text(CWnd& dlg, int id) { return mfc::CUiDriver::Text(dlg, id).str(); }
    // The prompts shown so far as "caption|text|icon" (icon: the MB_ICON bits).
    std::vector<std::string> Prompts();
    // Writes a screenshot of wnd into the test's build folder.
    void Screenshot(CWnd& wnd, const std::string& name);

    // A top-level window (template 9101) for child pages, opened on first use.
    CWnd& Host();

    mfc::CUiDriver driver;

private:
    CDialog m_host{9101};
};

// A record of size bytes whose byte i is (seed + i * 7) & 0xFF.
std::vector<uint8_t> Pattern(int seed, size_t size);
// The record with a little-endian 32-bit word at offset.
std::vector<uint8_t> Put32(std::vector<uint8_t> r, size_t at, uint32_t v);
// The record whose field of size bytes at offset holds text, zero-filled behind.
std::vector<uint8_t> PutText(std::vector<uint8_t> r, size_t at, size_t size,
                             const std::string& text);
// The offsets where two records differ (sizes must match; a size
// difference is reported as offset -1).
std::vector<int> Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// A 24-bit BMP file of w x h pixels in four coloured quarters (a snapshot).
std::vector<uint8_t> QuarterBitmap(int w, int h);

// Saves a screenshot of an overlay page (name.png) and gives the colours ("#rrggbb")
// of its top band and of its panel (left edge, near the bottom).
std::vector<std::string> OverlayColours(CWnd& page, const std::string& name);

}  // namespace pagestest
