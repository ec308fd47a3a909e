#pragma once

// Shared set-up of the window layer's tests: the offscreen Qt application,
// the sample resources and a dialog class that records what reaches it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/tests/UiTestBase.h"

namespace uitest {

// Loads the sample script once and makes sure the Qt application exists.
inline void PrepareUi() {
    PrepareUiWith([](std::string& error) {
        return mfc::CResources::Instance().LoadScriptFile(
            std::string(ORLEX_SOURCE_DIR) + "/platform/mfc/tests/sample.rc", &error);
    });
}

// A fixture with a driver.
class UiTest : public DriverTest<&PrepareUi> {};

}  // namespace uitest
