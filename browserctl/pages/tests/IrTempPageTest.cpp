// The infrared temperature page (page 72) against devsim's thermal camera:
// the false-colour picture with its statistics, the temperature of a clicked
// cell, the rule regions shown and drawn (no ninth), the checks and the three
// writes of a save with the box that reports them all, the timer that reads
// the matrix only while the page is shown, and the rule dialog from the list.
// The region and matrix geometry on its own first.

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/analysis/CDlgCfgIRTempRegion.h"
#include "browserctl/pages/analysis/IrTempRecords.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgPopIRTmp.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CListCtrl.h"

namespace {

using namespace pagestest;
using namespace pages::analysis;
using P = CDlgCfgIRTempRegion;

void PutDouble(std::vector<uint8_t>& r, size_t at, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    ORLEX::Bytes::storeLE64(r.data() + at, bits);
}

double DoubleAt(const std::vector<uint8_t>& r, size_t at) {
    const uint64_t bits = ORLEX::Bytes::loadLE64(r.data() + at);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A matrix of width x height whose cells rise from 20 (first) to 30 (last).
std::vector<uint8_t> Matrix(int width, int height, int claimedWidth = 0, int claimedHeight = 0) {
    std::vector<uint8_t> m(kIrMatrixSize, 0);
    ORLEX::Bytes::storeLE16(m.data(), static_cast<uint16_t>(claimedWidth ? claimedWidth : width));
    ORLEX::Bytes::storeLE16(m.data() + 2,
                            static_cast<uint16_t>(claimedHeight ? claimedHeight : height));
    const int cells = width * height;
    for (int i = 0; i < cells; ++i) {
        const float v = 20.0F + 10.0F * static_cast<float>(i) / static_cast<float>(cells - 1);
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        ORLEX::Bytes::storeLE32(m.data() + 4 + 4 * i, bits);
    }
    m[kIrMatrixSize - 1] = 0x5A;  // beyond the cells: goes back as read
    return m;
}

std::vector<uint8_t> Param(int interval, double emissivity) {
    std::vector<uint8_t> p(kIrParamSize, 0);
    for (size_t i = 0; i < p.size(); ++i) {
        p[i] = static_cast<uint8_t>(0xC0 + i);  // untouched bytes show
    }
    p[5] = 1;
    p[6] = 12;
    ORLEX::Bytes::storeLE32(p.data() + 8, static_cast<uint32_t>(interval));
    PutDouble(p, 16, -20.0);
    PutDouble(p, 24, 150.0);
    PutDouble(p, 32, emissivity);
    return p;
}

// Rule 0 enabled, high, "Hot" with one region; rule 1 low, "Cold", none.
std::vector<uint8_t> Rules() {
    std::vector<uint8_t> r(kIrRulesSize, 0);
    r[3] = 0x77;
    r[kIrRulesSize - 1] = 0x66;
    uint8_t* hot = IrRule(r.data(), 0);
    hot[0] = 1;
    std::memcpy(hot + 4, "Hot", 3);
    PutDouble(r, kIrFirstRule + 72, 40.0);
    PutDouble(r, kIrFirstRule + 80, 1.5);
    const uint16_t region[4] = {1, 1, 321, 241};  // the canvas's top-left quarter
    for (int i = 0; i < 4; ++i) {
        ORLEX::Bytes::storeLE16(hot + kIrRegionsOffset + 2 * i, region[i]);
    }
    uint8_t* cold = IrRule(r.data(), 1);
    cold[3] = 1;
    std::memcpy(cold + 4, "Cold", 4);
    PutDouble(r, kIrFirstRule + kIrRuleSize + 72, 5.0);
    PutDouble(r, kIrFirstRule + kIrRuleSize + 80, 0.5);
    return r;
}

int ReadsOf(DevsimDevice& d, uint32_t command) {
    int n = 0;
    const std::string word = "command=" + std::to_string(command) + " ";
    for (const std::string& line : d.NewRequests()) {
        n += line.rfind("get-config", 0) == 0 && line.find(word) != std::string::npos ? 1 : 0;
    }
    return n;
}

// ---- The geometry ----

TEST(IrTempGeometryTest, RegionsBetweenGridAndCanvas) {
    const CRect canvas(10, 20, 330, 260);  // 320 x 240: half the grid
    std::vector<uint8_t> rules(kIrRulesSize, 0);
    uint8_t* rule = IrRule(rules.data(), 0);
    struct Row {
        int16_t x1, y1, x2, y2;
    };
    const Row rows[] = {
        {1, 1, 641, 481},      // the whole canvas
        {0, 0, 0, 0},          // empty: skipped
        {101, 41, 201, 121},   // inside
        {-50, 300, 900, 500},  // beyond: into the canvas on both sides
        {60, 60, 60, 200},     // no width: cleared, ends the list
        {1, 1, 100, 100},      // not shown
    };
    for (int i = 0; i < 6; ++i) {
        const int16_t v[4] = {rows[i].x1, rows[i].y1, rows[i].x2, rows[i].y2};
        for (int k = 0; k < 4; ++k) {
            ORLEX::Bytes::storeLE16(rule + kIrRegionsOffset + 8 * i + 2 * k,
                                    static_cast<uint16_t>(v[k]));
        }
    }
    const std::vector<CRect> shown = IrRegionsToCanvas(rule, canvas);
    ASSERT_EQ(shown.size(), 3U);
    EXPECT_EQ(shown[0], canvas);
    EXPECT_EQ(shown[1], CRect(60, 40, 110, 80));
    EXPECT_EQ(shown[2], CRect(10, 170, 330, 260));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(rule[kIrRegionsOffset + 32 + k], 0) << k;
    }
    EXPECT_NE(rule[kIrRegionsOffset + 40], 0);  // after the cleared one: kept

    // Back onto the grid: the rectangles first, the rest cleared.
    IrRegionsFromCanvas(rule, {CRect(60, 40, 110, 80), CRect(10, 20, 330, 260)}, canvas);
    auto at = [&](int region, int k) {
        return static_cast<int16_t>(
            ORLEX::Bytes::loadLE16(rule + kIrRegionsOffset + 8 * region + 2 * k));
    };
    EXPECT_EQ(at(0, 0), 101);
    EXPECT_EQ(at(0, 1), 41);
    EXPECT_EQ(at(0, 2), 201);
    EXPECT_EQ(at(0, 3), 121);
    EXPECT_EQ(at(1, 2), 640);  // 641 is past the grid
    EXPECT_EQ(at(1, 3), 480);
    for (int region = 2; region < 8; ++region) {
        EXPECT_EQ(at(region, 2), 0) << region;
    }
}

TEST(IrTempGeometryTest, MatrixBoundsAndCells) {
    int w = 0;
    int h = 0;
    std::vector<float> values;
    const std::vector<uint8_t> m = Matrix(32, 24);
    EXPECT_TRUE(IrMatrixOf(m.data(), 3076, &w, &h, &values));
    EXPECT_EQ(values.size(), 768U);
    EXPECT_FALSE(IrMatrixOf(m.data(), 3075, &w, &h, &values));  // one byte short
    const std::vector<uint8_t> big = Matrix(32, 24, 200, 200);  // 160004 bytes claimed
    EXPECT_FALSE(IrMatrixOf(big.data(), kIrMatrixSize, &w, &h, &values));
    const std::vector<uint8_t> negative = Matrix(32, 24, 0xFFFF, 24);
    EXPECT_FALSE(IrMatrixOf(negative.data(), kIrMatrixSize, &w, &h, &values));

    EXPECT_EQ(IrCellAt(CPoint(160, 120), CSize(320, 240), 32, 24), CPoint(16, 12));
    EXPECT_EQ(IrCellAt(CPoint(320, 240), CSize(320, 240), 32, 24), CPoint(31, 23));
    EXPECT_EQ(IrCellAt(CPoint(-4, -4), CSize(320, 240), 32, 24), CPoint(0, 0));
    EXPECT_FLOAT_EQ(IrMaxOver({1, 2, 3, 4, 9, 6}, 3, 2, CRect(0, 0, 1, 0)), 2.0F);
    EXPECT_FLOAT_EQ(IrMaxOver({1, 2, 3, 4, 9, 6}, 3, 2, CRect(-5, -5, 50, 50)), 9.0F);
}

TEST(IrTempGeometryTest, ParametersKeepTheirOtherBytes) {
    std::vector<uint8_t> p = Param(5, 0.95);
    const std::vector<uint8_t> before = p;
    IrTempParam v = IrParamOf(p.data());
    EXPECT_EQ(v.unit, 1);
    EXPECT_EQ(v.distance, 12);
    EXPECT_EQ(v.interval, 5);
    EXPECT_DOUBLE_EQ(v.emissivity, 0.95);
    EXPECT_TRUE(IrParamValid(v));
    StoreIrParam(p.data(), v);
    EXPECT_EQ(p, before);
    struct Row {
        double lower, upper, emissivity;
        int interval;
        bool valid;
    };
    const Row rows[] = {{-20, 150, 1.0, 2, true},     {-20, 150, 1.5, 5, false},
                        {150, 150, 0.9, 5, false},    {-20, 150, 0.9, 1, false},
                        {-20, 150, 0.9, 3601, false}, {-20, 150, 0.9, 3600, true}};
    for (const Row& r : rows) {
        v.lower = r.lower;
        v.upper = r.upper;
        v.emissivity = r.emissivity;
        v.interval = r.interval;
        EXPECT_EQ(IrParamValid(v), r.valid) << r.emissivity << " " << r.interval;
    }
}

// ---- The page on devsim ----

class IrTempPageTest : public PageHarnessTest {
protected:
    static void SeedThermal(HarnessDevice& d, const std::vector<uint8_t>& matrix) {
        d.SeedRecord(kIrParamCommand, -1, Param(5, 0.95));
        d.SeedRecord(kIrRulesCommand, -1, Rules());
        d.SeedRecord(kIrMatrixCommand, -1, matrix);
    }
    static CPoint At(P& p, int x, int y) {
        const CRect c = p.CanvasRect();
        return CPoint(c.left + x, c.top + y);
    }
    static std::string Words() { return "channels=4 profile=thermal,mask-rights"; }
};

TEST_F(IrTempPageTest, PictureStatisticsPointAndRegions) {
    DevsimDevice devsim(Words(), Host().GetSafeHwnd(), true);
    ASSERT_TRUE(devsim.ok());
    PageCase c;
    c.name = "a 32 x 24 matrix of 20 to 30";
    c.pageId = P::kPageId;
    c.seed = [](HarnessDevice& d) { SeedThermal(d, Matrix(32, 24)); };
    c.shown = {ExpectText(P::kStatistics, "Tmin\t20.0\nTmax\t30.0\nTavg\t25.0\n"),
               ExpectChecked(P::kManual, true),
               ExpectVisible(P::kCapture, false),
               ExpectVisible(P::kLine, false),
               ExpectVisible(P::kDelete, false),
               ExpectSelection(P::kUnit, 1),
               ExpectText(P::kEmissivity, "0.95"),
               ExpectText(P::kDistance, "12"),
               ExpectText(P::kInterval, "5"),
               ExpectCell(P::kRules, 0, 1, "1"),
               ExpectCell(P::kRules, 0, 2, "Hot"),
               ExpectCell(P::kRules, 0, 3, "高温报警"),
               ExpectCell(P::kRules, 0, 4, "40.0"),
               ExpectCell(P::kRules, 0, 5, "1.5"),
               ExpectCell(P::kRules, 1, 3, "低温报警"),
               ExpectCell(P::kRules, 1, 4, "5.0")};
    c.withPage = [&](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        const CRect canvas = p.CanvasRect();
        EXPECT_TRUE(p.HasPicture());
        EXPECT_TRUE(p.TimerRunning());
        EXPECT_EQ(p.TimerInterval(), 5);
        auto* list = static_cast<CListCtrl*>(page.GetDlgItem(P::kRules));
        EXPECT_TRUE(list->GetCheck(0));
        EXPECT_FALSE(list->GetCheck(1));
        // Rule 0's region: the canvas's top-left quarter.
        ASSERT_EQ(p.Trackers().GetCount(), 1);
        const CRect r = p.Trackers().GetAt(0)->GetRect();
        EXPECT_EQ(r.TopLeft(), canvas.TopLeft());
        EXPECT_NEAR(r.Width(), canvas.Width() / 2, 1);
        EXPECT_NEAR(r.Height(), canvas.Height() / 2, 1);

        // The centre reads cell (16, 12): 20 + 10 x 400 / 767.
        EXPECT_TRUE(driver.ClickAt(page, At(p, canvas.Width() / 2, canvas.Height() / 2)));
        EXPECT_EQ(Text(page, P::kPointTemperature), "T 25.2");

        driver.PumpUntilIdle();
        Screenshot(page, "ir-temperature-page");
        const std::string png = std::string(PAGES_SCREENSHOT_DIR) + "/ir-temperature-page.png";
        QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        // The hottest cells (bottom right) red, the coldest (top left) blue.
        const QColor hot = picture.pixelColor(canvas.right - 3, canvas.bottom - 3);
        EXPECT_GE(hot.red(), 240);
        EXPECT_LT(hot.green(), 128);
        EXPECT_LT(hot.blue(), 32);
        const QColor cold =
            picture.pixelColor(canvas.left + canvas.Width() / 2 + 3, canvas.top + 3);
        EXPECT_GT(cold.blue(), 200);
        EXPECT_LT(cold.red(), 128);
    };
    Run(c, devsim);
}

TEST_F(IrTempPageTest, RectanglesDrawnUpToEightAndSaved) {
    DevsimDevice devsim(Words(), Host().GetSafeHwnd());
    ASSERT_TRUE(devsim.ok());
    PageCase c;
    c.name = "eight rectangles, no ninth; the save writes all three records";
    c.pageId = P::kPageId;
    c.seed = [](HarnessDevice& d) { SeedThermal(d, Matrix(32, 24)); };
    c.withPage = [&](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        const CRect canvas = p.CanvasRect();
        EXPECT_TRUE(driver.Click(page, P::kClear));
        EXPECT_EQ(p.Trackers().GetCount(), 0);
        EXPECT_TRUE(driver.Click(page, P::kRect));
        // A band of 15 x 15 adds nothing; then eight in two rows.
        EXPECT_TRUE(driver.Drag(page, At(p, 10, 10), At(p, 25, 25)));
        EXPECT_EQ(p.Trackers().GetCount(), 0);
        const int step = canvas.Width() / 4;
        for (int i = 0; i < 8; ++i) {
            const int x = 8 + step * (i % 4);
            const int y = 10 + (canvas.Height() / 2) * (i / 4);
            EXPECT_TRUE(driver.Drag(page, At(p, x, y), At(p, x + step - 20, y + 40)));
        }
        EXPECT_EQ(p.Trackers().GetCount(), 8);
        EXPECT_TRUE(driver.Drag(page, At(p, 8, 70), At(p, 60, 100)));
        EXPECT_EQ(p.Trackers().GetCount(), 8);
        // The first rectangle's cells.
        const CRect cells = p.TrackerCells(0);
        EXPECT_EQ(cells.left, 8 * 32 / canvas.Width());
        Screenshot(page, "ir-temperature-rectangles");
        devsim.NewWrites();
        EXPECT_TRUE(driver.Click(page, P::kSave));
        const std::vector<DeviceWrite> writes = devsim.NewWrites();
        ASSERT_EQ(writes.size(), 3U);
        EXPECT_EQ(writes[0].command, kIrParamCommand);
        EXPECT_EQ(writes[0].bytes, Param(5, 0.95));
        EXPECT_EQ(writes[1].command, kIrRulesCommand);
        ASSERT_EQ(writes[1].bytes.size(), static_cast<size_t>(kIrRulesSize));
        const std::vector<uint8_t> seeded = Rules();
        for (size_t i = 0; i < seeded.size(); ++i) {
            const bool inRegions = i >= kIrFirstRule + kIrRegionsOffset &&
                                   i < kIrFirstRule + kIrRegionsOffset + kIrRegionsBytes;
            if (!inRegions) {
                ASSERT_EQ(writes[1].bytes[i], seeded[i]) << i;
            }
        }
        std::vector<uint8_t> written = writes[1].bytes;
        for (int region = 0; region < 8; ++region) {
            const uint8_t* at = IrRule(written.data(), 0) + kIrRegionsOffset + 8 * region;
            EXPECT_NE(ORLEX::Bytes::loadLE16(at + 4), 0) << region;
            EXPECT_GE(ORLEX::Bytes::loadLE16(at), 1) << region;
            EXPECT_LE(ORLEX::Bytes::loadLE16(at + 4), kIrGridWidth) << region;
        }
        EXPECT_EQ(writes[2].command, kIrMatrixCommand);
        EXPECT_EQ(writes[2].bytes, Matrix(32, 24));
    };
    c.boxes = {"strTishi|SaveSucess|64"};
    Run(c, devsim);
}

TEST_F(IrTempPageTest, ChecksAndFailedWritesBlockOrReportTheSave) {
    DevsimDevice devsim(Words(), Host().GetSafeHwnd());
    ASSERT_TRUE(devsim.ok());
    {
        PageCase c;
        c.name = "emissivity 1.5 and interval 1 block the save without a box";
        c.pageId = P::kPageId;
        c.seed = [](HarnessDevice& d) { SeedThermal(d, Matrix(32, 24)); };
        c.withPage = [&](CWnd& page) {
            devsim.NewWrites();
            page.SetDlgItemText(P::kEmissivity, "1.5");
            EXPECT_TRUE(driver.Click(page, P::kSave));
            page.SetDlgItemText(P::kEmissivity, "0.5");
            page.SetDlgItemText(P::kInterval, "1");
            EXPECT_TRUE(driver.Click(page, P::kSave));
            EXPECT_TRUE(devsim.NewWrites().empty());
            // A good one: the new values, the timer on the new interval.
            page.SetDlgItemText(P::kInterval, "7");
            EXPECT_TRUE(driver.SelectCombo(page, P::kUnit, 0));
            EXPECT_TRUE(driver.Click(page, P::kSave));
            const std::vector<DeviceWrite> writes = devsim.NewWrites();
            ASSERT_EQ(writes.size(), 3U);
            const IrTempParam v = IrParamOf(writes[0].bytes.data());
            EXPECT_EQ(v.unit, 0);
            EXPECT_EQ(v.interval, 7);
            EXPECT_DOUBLE_EQ(v.emissivity, 0.5);
            EXPECT_DOUBLE_EQ(DoubleAt(writes[0].bytes, 16), -20.0);
            EXPECT_EQ(dynamic_cast<P&>(page).TimerInterval(), 7);
        };
        c.boxes = {"strTishi|SaveSucess|64"};
        Run(c, devsim);
    }
    {
        PageCase c;
        c.name = "a failed rules write is reported";
        c.pageId = P::kPageId;
        c.seed = [](HarnessDevice& d) { SeedThermal(d, Matrix(32, 24)); };
        c.withPage = [&](CWnd& page) {
            devsim.FailWrite(kIrRulesCommand);
            devsim.NewWrites();
            EXPECT_TRUE(driver.Click(page, P::kSave));
            // All three were tried; the good 244 write does not hide the failed one.
            EXPECT_EQ(devsim.NewWrites().size(), 3U);
            devsim.ClearFaults();
        };
        c.boxes = {"Error|SaveFail|16"};
        Run(c, devsim);
    }
    {
        PageCase c;
        c.name = "rules never read: nothing written";
        c.pageId = P::kPageId;
        c.seed = [](HarnessDevice& d) {
            SeedThermal(d, Matrix(32, 24));
            d.FailRead(kIrRulesCommand);
        };
        c.withPage = [&](CWnd& page) {
            devsim.NewWrites();
            EXPECT_TRUE(driver.Click(page, P::kSave));
            EXPECT_TRUE(devsim.NewWrites().empty());
            devsim.ClearFaults();
        };
        c.boxes = {"Error|SaveFail|16"};
        Run(c, devsim);
    }
    {
        PageCase c;
        c.name = "parameters never read: nothing written";
        c.pageId = P::kPageId;
        c.seed = [](HarnessDevice& d) {
            SeedThermal(d, Matrix(32, 24));
            d.FailRead(kIrParamCommand);
        };
        c.withPage = [&](CWnd& page) {
            devsim.NewWrites();
            page.SetDlgItemText(P::kInterval, "5");
            EXPECT_TRUE(driver.Click(page, P::kSave));
            EXPECT_TRUE(devsim.NewWrites().empty());
            devsim.ClearFaults();
        };
        c.boxes = {"Error|SaveFail|16"};
        Run(c, devsim);
    }
}

TEST_F(IrTempPageTest, TheTimerReadsOnlyWhileShownAndStopsWithoutData) {
    DevsimDevice devsim(Words(), Host().GetSafeHwnd());
    ASSERT_TRUE(devsim.ok());
    PageCase c;
    c.name = "matrix timer";
    c.pageId = P::kPageId;
    c.seed = [](HarnessDevice& d) {
        d.SeedRecord(kIrParamCommand, -1, Param(9, 0.95));
        d.SeedRecord(kIrRulesCommand, -1, Rules());
        d.SeedRecord(kIrMatrixCommand, -1, Matrix(32, 24, 200, 200));  // too big: empty
    };
    c.shown = {ExpectText(P::kStatistics, "")};
    c.withPage = [&](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        EXPECT_FALSE(p.HasPicture());
        EXPECT_EQ(p.TimerInterval(), 9);
        // A click on an empty matrix shows nothing.
        EXPECT_TRUE(driver.ClickAt(page, At(p, 20, 20)));
        EXPECT_EQ(Text(page, P::kPointTemperature), "");
        // devsim's own matrix from here on: its warm spot moves on every read.
        devsim.SeedRecord(kIrMatrixCommand, -1, [] {
            std::vector<uint8_t> m(kIrMatrixSize, 0);
            ORLEX::Bytes::storeLE16(m.data(), 32);
            ORLEX::Bytes::storeLE16(m.data() + 2, 24);
            return m;
        }());
        ReadsOf(devsim, kIrMatrixCommand);
        EXPECT_TRUE(driver.FireTimer(page, P::kMatrixTimer));
        EXPECT_TRUE(p.HasPicture());
        EXPECT_FLOAT_EQ(p.Maximum(), 45.5F);
        EXPECT_TRUE(driver.FireTimer(page, P::kMatrixTimer));
        EXPECT_EQ(ReadsOf(devsim, kIrMatrixCommand), 2);
        Screenshot(page, "ir-temperature-devsim");
        // Hidden: the timer stops and nothing is read.
        p.GetOwner()->ShowPage(29);
        driver.PumpUntilIdle();
        EXPECT_FALSE(p.TimerRunning());
        EXPECT_FALSE(driver.FireTimer(page, P::kMatrixTimer));
        EXPECT_EQ(ReadsOf(devsim, kIrMatrixCommand), 0);
        p.GetOwner()->ShowPage(P::kPageId);
        driver.PumpUntilIdle();
        // Refresh starts it again; a read without data stops it.
        EXPECT_TRUE(driver.Click(page, P::kRefresh));
        EXPECT_TRUE(p.TimerRunning());
        devsim.FailRead(kIrMatrixCommand);
        EXPECT_TRUE(driver.FireTimer(page, P::kMatrixTimer));
        EXPECT_FALSE(p.TimerRunning());
        devsim.ClearFaults();
    };
    Run(c, devsim);
}

TEST_F(IrTempPageTest, RuleRowsSelectCheckAndOpenTheRuleDialog) {
    DevsimDevice devsim(Words(), Host().GetSafeHwnd());
    ASSERT_TRUE(devsim.ok());
    PageCase c;
    c.name = "rule list";
    c.pageId = P::kPageId;
    c.seed = [](HarnessDevice& d) { SeedThermal(d, Matrix(32, 24)); };
    c.withPage = [&](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        auto* list = static_cast<CListCtrl*>(page.GetDlgItem(P::kRules));
        CRect row;
        list->GetItemRect(1, &row, LVIR_BOUNDS);
        driver.ExpectModal(CDlgPopIRTmp::IDD, [&](CDialog& d) {
            d.SetDlgItemText(1361, "Freezer");
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        EXPECT_TRUE(driver.DoubleClickAt(*list, CPoint(row.left + 60, row.top + 3)));
        EXPECT_EQ(p.SelectedRule(), 1);
        EXPECT_EQ(p.Trackers().GetCount(), 0);  // rule 1 has no region
        EXPECT_EQ(list->GetItemText(1, 2).str(), "Freezer");
        list->SetCheck(1, TRUE);
        EXPECT_EQ(IrRule(p.EditRules(), 1)[0], 1);
        // Back on rule 0: its region again.
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        driver.PumpUntilIdle();
        EXPECT_EQ(p.SelectedRule(), 0);
        EXPECT_EQ(p.Trackers().GetCount(), 1);
        devsim.NewWrites();
        EXPECT_TRUE(driver.Click(page, P::kSave));
        const std::vector<DeviceWrite> writes = devsim.NewWrites();
        ASSERT_EQ(writes.size(), 3U);
        const uint8_t* freezer = IrRule(writes[1].bytes.data(), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(freezer + 4)), "Freezer");
        EXPECT_EQ(freezer[0], 1);
        EXPECT_EQ(ORLEX::Bytes::loadLE16(IrRule(writes[1].bytes.data(), 0) + kIrRegionsOffset + 4),
                  321);
    };
    c.boxes = {"strTishi|SaveSucess|64"};
    Run(c, devsim);
}

TEST_F(IrTempPageTest, EnglishTexts) {
    DevsimDevice devsim(Words(), Host().GetSafeHwnd(), true);
    ASSERT_TRUE(devsim.ok());
    devsim.Engine().LoadLanguage(1);
    PageCase c;
    c.name = "english";
    c.pageId = P::kPageId;
    c.seed = [](HarnessDevice& d) { SeedThermal(d, Matrix(32, 24)); };
    c.shown = {ExpectText(P::kManual, "Manual measurement"),
               ExpectCell(P::kRules, 0, 3, "High temperature alarm")};
    c.withPage = [&](CWnd& page) { Screenshot(page, "ir-temperature-page-eng"); };
    Run(c, devsim);
}

}  // namespace
