#include "browserctl/pages/tests/PageTestSupport.h"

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

}  // namespace pagestest
