#include <gtest/gtest.h>

#include "platform/win32/WinBase.h"
#include "testing/Process.h"

namespace {

// The layer's main creates the Qt application, runs InitInstance and ends
// the process with ExitInstance's code.
TEST(AppTest, ApplicationObjectRunsOnTheLayersMain) {
    orlextest::RunOptions options;
    options.timeoutMs = 10000;
    auto app = orlextest::run({win32::ModuleDirectory() + "mfc_sample_app"}, options);
    ASSERT_FALSE(app.timedOut) << app.output;
    EXPECT_EQ(app.status, 7) << app.output << app.errors;
    EXPECT_NE(app.output.find("result 42 app mfc_sample_app"), std::string::npos) << app.output;
}

}  // namespace
