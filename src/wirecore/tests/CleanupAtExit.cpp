// Linked into every wirecore test program: after the last test, stop the
// event loops and timers, as a host does before it exits. A process that
// leaves its loop threads running into static destruction can abort there.
#include <gtest/gtest.h>

#include "wirecore/CWirecoreManager.h"

namespace {

class CleanupEnvironment : public ::testing::Environment {
public:
    void TearDown() override { wirecore_cleanup(); }
};

const ::testing::Environment* const g_cleanup =
    ::testing::AddGlobalTestEnvironment(new CleanupEnvironment);

}  // namespace
