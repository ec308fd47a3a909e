#pragma once

// Included once by each of the panel's test programs: the Qt application
// ends after the program's last test.

#include <gtest/gtest.h>

#include "platform/mfc/tests/UiTestBase.h"

namespace kq410test {
inline ::testing::Environment* const g_panelUiEnvironment =
    ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);
}  // namespace kq410test
