#include <gtest/gtest.h>

#include "platform/win32/CChildProcess.h"
#include "platform/win32/WinBase.h"

namespace {

// The layer's main creates the Qt application, runs InitInstance and ends
// the process with ExitInstance's code.
TEST(AppTest, ApplicationObjectRunsOnTheLayersMain) {
    win32::CChildProcess app;
    ASSERT_EQ(app.Start({win32::ModuleDirectory() + "mfc_sample_app"}), 0);
    std::string out;
    char buf[256];
    for (int i = 0; i < 500; ++i) {
        int n = app.Read(buf, sizeof(buf), 20);
        if (n < 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    int code = -1;
    ASSERT_EQ(app.Wait(10000, &code), 1);
    EXPECT_EQ(code, 7) << out;
    EXPECT_NE(out.find("result 42 app mfc_sample_app"), std::string::npos) << out;
}

}  // namespace
