#pragma once

// Tests that need a network or mount namespace of their own never unshare or
// fork this (multi-threaded) test process: the current test case runs again
// as a fresh program under `unshare`, and the checks happen there.
//
//   TEST(Area, Case) {
//       if (!orlextest::inOwnNamespace()) {
//           orlextest::runInOwnNamespace(orlextest::Namespace::Network);
//           return;
//       }
//       ... the test itself, in its own namespace ...
//   }
//
// Header-only, because it reports through GoogleTest, which the support
// library does not link.

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testing/Process.h"

namespace orlextest {

enum class Namespace {
    Network,  // `unshare -n`: only a loopback device, down until the test raises it
    Mount,    // `unshare -m`, mounts private to the fresh program
};

inline constexpr char kOwnNamespaceEnv[] = "ORLEX_TEST_OWN_NAMESPACE";

// True in the fresh program that runInOwnNamespace started.
inline bool inOwnNamespace() {
    const char* v = std::getenv(kOwnNamespaceEnv);
    return v != nullptr && std::strcmp(v, "1") == 0;
}

// Parent side: re-runs the current test case in its own namespace and fails
// with its output when it fails; skips when namespaces are not available
// (not root, or no unshare).
inline void runInOwnNamespace(Namespace ns, int timeoutMs = 60000) {
    const bool network = ns == Namespace::Network;
    if (::geteuid() != 0 || run({"unshare", network ? "-n" : "-m", "true"}).status != 0 ||
        (network && run({"ip", "-V"}).status != 0)) {
        GTEST_SKIP() << "no " << (network ? "network" : "mount")
                     << " namespace of its own (needs root, unshare and ip)";
    }
    char exe[PATH_MAX] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(nullptr, info);
    const std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::vector<std::string> command = {"env", std::string(kOwnNamespaceEnv) + "=1", "unshare"};
    if (network) {
        command.push_back("-n");
    } else {
        command.insert(command.end(), {"-m", "--propagation", "private"});
    }
    command.insert(command.end(), {"--", exe, filter});
    RunOptions options;
    options.timeoutMs = timeoutMs;
    const RunResult r = run(command, options);
    EXPECT_FALSE(r.timedOut) << "namespace child hung:\n" << r.output;
    EXPECT_EQ(0, r.status) << r.output << r.errors;
    EXPECT_NE(std::string::npos, r.output.find("[  PASSED  ] 1 test")) << r.output;
}

}  // namespace orlextest
