#pragma once

// The station for the automatic checks against devsim: the page over the
// main dialog with its captions recorded, the check's fixed pauses made
// short, a result workbook chosen, the broadcast file and audio test
// configuration beside the program, and the real iperf 2 client that a
// device runs for the Wi-Fi window. SetUp skips without iperf.

#include <string>
#include <utility>
#include <vector>

#include "IperfStation.h"

namespace corvalatest {

// The page with a record of its captions (the check's status texts).
class CheckPage : public TestPage {
public:
    using TestPage::TestPage;
    std::vector<std::string> m_captions;  // UI thread

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class AutoCheckStationTest : public IperfStationTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // [autoCheck] key=value for each pair.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keys);
    // The station on lines, then the page on list row 0 (cam-b, the device
    // namespace's own address; the tree lists every device) with a result
    // workbook chosen and the verification kind "移动".
    void OpenCheckPage(const std::vector<std::string>& lines = ThreeDevices());
    // Inside the Wi-Fi window d: once its iperf server listens, the device
    // namespace's iperf client sends from address at 20 Mbit/s; true when
    // the window then closed by itself.
    bool MeasureFrom(CDialog& d, const std::string& address);
    // How many prompts had this text.
    int Asked(const std::string& text);

    CheckPage* m_checkPage = nullptr;  // m_page
    std::string m_book;
};

}  // namespace corvalatest
