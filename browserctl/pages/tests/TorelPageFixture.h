#pragma once

// The analysis module page headless: an in-memory device (command 35 with
// two channels served by 127.0.0.1, ability 33) and devsim's analysis
// module on a loopback port of its own. Open() runs the page modally and the
// script inside it; points of the canvas go in canvas pixels.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/analysis/CDlgTorel.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CControlsDriver.h"
#include "tools/devsim/AnalysisModule.h"

namespace toreltest {

using pages::analysis::SAPoint;

constexpr size_t kEntryBytes = 1528;
constexpr size_t kRecordBytes = 24452;

// A 24-bit bitmap of w x h: a blue-green gradient with a grey square in the middle.
inline std::vector<uint8_t> GradientBitmap(int w, int h) {
    const int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b(54 + static_cast<size_t>(row * h), 0);
    b[0] = 'B';
    b[1] = 'M';
    ORLEX::Bytes::storeLE32(&b[2], static_cast<uint32_t>(b.size()));
    ORLEX::Bytes::storeLE32(&b[10], 54);
    ORLEX::Bytes::storeLE32(&b[14], 40);
    ORLEX::Bytes::storeLE32(&b[18], static_cast<uint32_t>(w));
    ORLEX::Bytes::storeLE32(&b[22], static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &b[54 + static_cast<size_t>(y * row + x * 3)];
            const bool square = std::abs(x - w / 2) < w / 8 && std::abs(y - h / 2) < h / 8;
            p[0] = square ? 128 : static_cast<uint8_t>(80 + 120 * x / w);
            p[1] = square ? 128 : static_cast<uint8_t>(40 + 120 * y / h);
            p[2] = square ? 128 : 30;
        }
    }
    return b;
}

class TorelPageTest : public pagestest::PagesUiTest {
protected:
    void SetUp() override {
        PagesUiTest::SetUp();
        devsim::AnalysisModuleOptions o;
        o.commandPort = 0;
        o.searchPort = 0;
        module = std::make_unique<devsim::AnalysisModule>(o);
        std::string error;
        ASSERT_TRUE(module->start(&error)) << error;
        SeedRecord(2, {"127.0.0.1", "127.0.0.1"});
        uint32_t channels = 2;
        control.SetAbility(33, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&channels),
                                                    reinterpret_cast<uint8_t*>(&channels) + 4));
        control.picture = GradientBitmap(352, 288);
        info[52] = 16;
    }
    void TearDown() override {
        page.reset();
        module.reset();
        PagesUiTest::TearDown();
    }

    // Command 35 with count entries, entry i served by addresses[i], masks[i].
    void SeedRecord(uint32_t count, const std::vector<const char*>& addresses,
                    const std::vector<uint32_t>& masks = {}) {
        std::vector<uint8_t> record(kRecordBytes, 0);
        std::memcpy(record.data(), &count, 4);
        for (size_t i = 0; i < addresses.size(); ++i) {
            in_addr a{};
            ::inet_pton(AF_INET, addresses[i], &a);
            std::memcpy(record.data() + 4 + i * kEntryBytes + 4, &a.s_addr, 4);
        }
        for (size_t i = 0; i < masks.size(); ++i) {
            std::memcpy(record.data() + 4 + i * kEntryBytes, &masks[i], 4);
        }
        record[4 + kEntryBytes * 15 + 1527] = 0x5A;  // a byte no writer touches
        control.SetRecord(pages::analysis::kCmdAnalysis, -1, record);
    }

    // Runs a new page (or the kept one) modally with script inside it.
    void Open(const std::function<void(CDlgTorel&)>& script, int timeoutMs = 2000) {
        if (!page) {
            page = std::make_unique<CDlgTorel>();
        }
        page->SetControl(&control);
        page->SetLogin(7);
        page->SetDeviceInfo(info, info[52]);
        pages::analysis::TorelSettings s;
        s.port = module->commandPort();
        s.timeoutMs = timeoutMs;
        page->SetTorelSettings(s);
        driver.RunModal(*page, [&](CDialog& d) {
            driver.PumpUntilIdle();
            script(static_cast<CDlgTorel&>(d));
            d.EndDialog(IDCANCEL);
        });
    }

    // The page point over canvas pixel p, and the canvas pixel the page
    // sees there (the window may have fewer pixels than the canvas).
    static POINT At(CDlgTorel& p, SAPoint c) {
        CRect r;
        p.GetDlgItem(CDlgTorel::kCanvas)->GetWindowRect(&r);
        p.ScreenToClient(&r);
        const CPoint w = p.FromCanvas(c);
        return {r.left + w.x, r.top + w.y};
    }
    static SAPoint Snap(CDlgTorel& p, SAPoint c) { return p.ToCanvas(p.FromCanvas(c)); }

    void Click(CDlgTorel& p, SAPoint c) {
        driver.Hover(p, At(p, c));
        driver.ClickAt(p, At(p, c));
    }
    void DoubleClick(CDlgTorel& p, SAPoint c) {
        driver.Hover(p, At(p, c));
        driver.DoubleClickAt(p, At(p, c));
    }
    void RightClick(CDlgTorel& p, SAPoint c) { driver.ClickAt(p, At(p, c), MK_RBUTTON); }
    void Move(CDlgTorel& p, SAPoint c) { driver.Hover(p, At(p, c)); }
    // A closed polygon by its corners: clicks, then a double-click on the last.
    void Polygon(CDlgTorel& p, const std::vector<SAPoint>& corners) {
        for (size_t i = 0; i + 1 < corners.size(); ++i) {
            Click(p, corners[i]);
        }
        DoubleClick(p, corners.back());
    }
    static void SelectTab(CDlgTorel& p, int tab) {
        mfc::CControlsDriver::SelectTab(*p.GetDlgItem(CDlgTorel::kTabs), tab);
    }
    void Redraw(CDlgTorel& p) {
        driver.PumpUntilIdle();
        p.Redraw();
    }

    pagestest::FakePageControl control;
    std::unique_ptr<devsim::AnalysisModule> module;
    std::unique_ptr<CDlgTorel> page;
    uint8_t info[53] = {};
};

}  // namespace toreltest
