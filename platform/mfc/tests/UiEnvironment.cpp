#include "platform/mfc/tests/UiTestBase.h"

// Ends the Qt application after the last test of the program.
static auto* const g_uiEnvironment = ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);
