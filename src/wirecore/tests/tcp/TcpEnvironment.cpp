// Registers the environment that ends the module after the last test.

#include "TcpTestSupport.h"

namespace {
::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new tcptest::TcpEnvironment());
}  // namespace
