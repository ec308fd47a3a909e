// Ends the Qt application after the last test of the program (the window
// system goes before the static objects do).

#include <gtest/gtest.h>

#include "platform/mfc/CUiDriver.h"

namespace {

class UiEnvironment : public ::testing::Environment {
public:
    void TearDown() override { mfc::CUiDriver::ShutdownApplication(); }
};
::testing::Environment* const g_uiEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
