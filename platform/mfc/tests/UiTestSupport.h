#pragma once

// Shared set-up of the window layer's tests: the offscreen Qt application,
// the sample resources and a dialog class that records what reaches it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CUiDriver.h"

namespace uitest {

// Loads the sample script once and makes sure the Qt application exists.
inline void PrepareUi() {
    mfc::CUiDriver::EnsureApplication();
    static bool loaded = [] {
        std::string error;
        bool ok = mfc::CResources::Instance().LoadScriptFile(
            std::string(ORLEX_SOURCE_DIR) + "/platform/mfc/tests/sample.rc", &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    ASSERT_TRUE(loaded);
}

class UiEnvironment : public ::testing::Environment {
public:
    void TearDown() override { mfc::CUiDriver::ShutdownApplication(); }
};

// A fixture with a driver.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareUi(); }
    void TearDown() override {
        driver.PumpUntilIdle();
        for (const auto& f : driver.Failures())
            ADD_FAILURE() << f;
    }
    mfc::CUiDriver driver;
};

}  // namespace uitest
