#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/win32/WinBase.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

namespace {

// The layer's main creates the Qt application, runs InitInstance and ends
// the process with ExitInstance's code.
TEST(AppTest, ApplicationObjectRunsOnTheLayersMain) {
    // The sample is a program of its own: it needs the headless platform the
    // test driver chooses for this process (kept when the caller set one).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Run from a folder of its own: the icon its script names is in the program.
    orlextest::TempDir elsewhere("mfcapp");
    orlextest::RunOptions options;
    options.timeoutMs = 10000;
    options.workDir = elsewhere.path();
    auto app = orlextest::run({win32::ModuleDirectory() + "mfc_sample_app"}, options);
    ASSERT_FALSE(app.timedOut) << app.output;
    EXPECT_EQ(app.status, 7) << app.output << app.errors;
    EXPECT_NE(app.output.find("result 42 app mfc_sample_app"), std::string::npos) << app.output;
    EXPECT_NE(app.output.find("icon 208 0 0"), std::string::npos) << app.output;
}

}  // namespace
