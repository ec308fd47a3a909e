#include "browserctl/pages/tests/PageTestSupport.h"

#include <QImage>

#include "bedrock/ByteOrder.h"
#include "platform/mfc/tests/UiTestBase.h"

namespace pagestest {

namespace {

// Ends the Qt application after the last test of the program.
::testing::Environment* const g_uiEnvironment =
    ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);

}  // namespace

void PagesUiTest::SetUp() {
    mfc::CUiDriver::EnsureApplication();
}

CWnd& PagesUiTest::Host() {
    if (!m_host.GetSafeHwnd()) {
        EXPECT_TRUE(driver.OpenModeless(m_host, 9101));
    }
    return m_host;
}

void PagesUiTest::TearDown() {
    if (m_host.GetSafeHwnd()) {
        m_host.DestroyWindow();
    }
    driver.PumpUntilIdle();
    for (const auto& f : driver.Failures()) {
        ADD_FAILURE() << f;
    }
}

std::vector<std::string> PagesUiTest::Prompts() {
    std::vector<std::string> out;
    for (const mfc::PromptRequest& p : driver.Prompter().Prompts()) {
        out.push_back(p.caption + "|" + p.text + "|" + std::to_string(p.style & MB_ICONMASK));
    }
    return out;
}

void PagesUiTest::Screenshot(CWnd& wnd, const std::string& name) {
    std::string path = std::string(PAGES_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(mfc::CUiDriver::Screenshot(wnd, path)) << path;
}

std::vector<uint8_t> Pattern(int seed, size_t size) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>((static_cast<size_t>(seed) + i * 7) & 0xFF);
    }
    return out;
}

std::vector<uint8_t> Put32(std::vector<uint8_t> r, size_t at, uint32_t v) {
    ORLEX::Bytes::storeLE32(&r.at(at + 3) - 3, v);
    return r;
}

std::vector<uint8_t> PutText(std::vector<uint8_t> r, size_t at, size_t size,
                             const std::string& text) {
    for (size_t i = 0; i < size; ++i) {
        r.at(at + i) = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    }
    return r;
}

std::vector<int> Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) {
        return {-1};
    }
    std::vector<int> out;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

std::vector<std::string> OverlayColours(CWnd& page, const std::string& name) {
    const std::string png = std::string(PAGES_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(mfc::CUiDriver::Screenshot(page, png)) << png;
    QImage picture(QString::fromStdString(png));
    if (picture.isNull()) {
        return {};
    }
    return {picture.pixelColor(3, 3).name().toStdString(),
            picture.pixelColor(3, picture.height() - 4).name().toStdString()};
}

std::vector<uint8_t> QuarterBitmap(int w, int h) {
    using ORLEX::Bytes::storeLE32;
    const int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b(54 + static_cast<size_t>(row * h), 0);
    b[0] = 'B';
    b[1] = 'M';
    storeLE32(&b[2], static_cast<uint32_t>(b.size()));
    storeLE32(&b[10], 54);
    storeLE32(&b[14], 40);
    storeLE32(&b[18], static_cast<uint32_t>(w));
    storeLE32(&b[22], static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &b[54 + static_cast<size_t>(y * row + x * 3)];
            const bool right = x >= w / 2;
            const bool top = y >= h / 2;     // rows run bottom-up
            p[0] = right ? 200 : 30;         // blue
            p[1] = top ? 180 : 60;           // green
            p[2] = right != top ? 220 : 40;  // red
        }
    }
    return b;
}

}  // namespace pagestest
