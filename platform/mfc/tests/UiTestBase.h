#pragma once

// What every window-layer test program shares: the Qt application's life,
// resources loaded once, and a fixture that reports the driver's failures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/mfc/CUiDriver.h"

namespace uitest {

// Makes sure the Qt application exists; on the first call, load(error) adds
// the program's resources (false with error set when it cannot).
template <typename Load>
void PrepareUiWith(Load load) {
    mfc::CUiDriver::EnsureApplication();
    static bool loaded = [&] {
        std::string error;
        bool ok = load(error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    ASSERT_TRUE(loaded);
}

// Where a test keeps its screenshot: the folder MFC_SCREENSHOT_DIR names,
// else the working folder (the test's build folder under ctest).
inline std::string ScreenshotFile(const std::string& name) {
    const char* dir = std::getenv("MFC_SCREENSHOT_DIR");
    return dir && *dir ? std::string(dir) + "/" + name : name;
}

// Ends the Qt application after the last test of the program.
class UiEnvironment : public ::testing::Environment {
public:
    void TearDown() override { mfc::CUiDriver::ShutdownApplication(); }
};

// A fixture with a driver: Prepare readies the UI before each test; whatever
// the driver saw go wrong (unexpected modal dialogs, dialogs left open)
// fails the test.
template <void (*Prepare)()>
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { Prepare(); }
    void TearDown() override {
        driver.PumpUntilIdle();
        for (const auto& f : driver.Failures()) {
            ADD_FAILURE() << f;
        }
    }
    mfc::CUiDriver driver;
};

}  // namespace uitest
