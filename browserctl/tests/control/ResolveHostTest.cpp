// The system's host lookup of the control, each case in namespaces of the
// test's own: names from a bind-mounted hosts file, and a lookup that a
// silent name server keeps waiting gives up after resolve.timeout.ms (the
// lookup runs on a thread of its own).

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "platform/mfc/CUiDriver.h"
#include "testing/Files.h"
#include "testing/OwnNamespace.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

namespace {

// A control without an adapter object, for its host lookups.
std::unique_ptr<CKQ410Ctrl> ControlWithoutAdapter() {
    CKQ410Ctrl::SetAdapterFactory([] {
        CtlAdapterFactory f;
        f.create = [](int) -> CSDKBase* { return nullptr; };
        f.destroy = [](CSDKBase*) {};
        return f;
    });
    auto control = std::make_unique<CKQ410Ctrl>();
    CKQ410Ctrl::SetAdapterFactory({});
    return control;
}

// The system's lookup against a hosts file bind-mounted in a mount namespace
// of the test's own ("files" only, so no name server is asked).
TEST(ResolveHost, TheSystemLookupReadsTheHostsFile) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    orlextest::TempDir dir;
    ASSERT_TRUE(orlextest::writeFile(dir.file("hosts"),
                                     "127.0.0.1 localhost\n"
                                     "10.20.30.40 nvr-gate.example\n"));
    ASSERT_TRUE(orlextest::writeFile(dir.file("nsswitch.conf"), "hosts: files\n"));
    ASSERT_EQ(::mount(dir.file("hosts").c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(
        ::mount(dir.file("nsswitch.conf").c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr),
        0);
    mfc::CUiDriver::EnsureApplication();
    const std::unique_ptr<CKQ410Ctrl> control = ControlWithoutAdapter();
    uint8_t named = 0;
    std::string address;
    EXPECT_TRUE(control->ResolveHost("nvr-gate.example", &named, &address));
    EXPECT_EQ(named, 1);
    EXPECT_EQ(address, "10.20.30.40");
    EXPECT_FALSE(control->ResolveHost("nvr-yard.example", &named, &address));
    EXPECT_TRUE(control->ResolveHost("10.1.2.3", &named, &address));
    EXPECT_EQ(named, 0);
    EXPECT_EQ(address, "10.1.2.3");
}

// A name server that never answers: the lookup gives up after
// resolve.timeout.ms. Inside a network namespace of the test's own (only
// loopback), with a mount namespace for the resolver's files.
TEST(ResolveHost, ALookupIsBoundedByTheSetting) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Network);
        return;
    }
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    ASSERT_EQ(orlextest::run({"ip", "link", "set", "lo", "up"}).status, 0);
    orlextest::TempDir dir;
    ASSERT_TRUE(orlextest::writeFile(dir.file("resolv.conf"),
                                     "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n"));
    ASSERT_TRUE(orlextest::writeFile(dir.file("nsswitch.conf"), "hosts: dns\n"));
    ASSERT_EQ(
        ::mount(dir.file("resolv.conf").c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(
        ::mount(dir.file("nsswitch.conf").c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr),
        0);
    // The silent name server: it takes the queries and answers none.
    const int silent = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(53);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);

    mfc::CUiDriver::EnsureApplication();
    kq410test::SetSetting("resolve.timeout.ms", "300");
    const std::unique_ptr<CKQ410Ctrl> control = ControlWithoutAdapter();
    uint8_t named = 0;
    std::string address;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(control->ResolveHost("nvr-slow.example", &named, &address));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 5000);
    kq410test::SetSetting("resolve.timeout.ms", "");
    ::close(silent);
}

}  // namespace
