#include "ControlTestSupport.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/CConfigApplication.h"
#include "testing/Process.h"

namespace kq410test {

namespace {

ORLEX::CConfigApplication* g_app = nullptr;

// The host configuration, and a home of the test's own for the XDG defaults.
class ControlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static orlextest::TempDir home("kq410-home");
        ::setenv("XDG_DATA_HOME", (home.path() + "/share").c_str(), 1);
        g_app = new ORLEX::CConfigApplication;
    }
    void TearDown() override {
        delete g_app;
        g_app = nullptr;
    }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ControlEnvironment);

}  // namespace

void SetSetting(const std::string& key, const std::string& value) {
    ASSERT_NE(g_app, nullptr);
    g_app->set(key, value);
}

void ControlFoldersTest::SetUp() {
    m_dir = std::make_unique<orlextest::TempDir>("kq410");
    SetSetting("browserctl.dataDir", DataDir());
    SetSetting("media.root", MediaRoot());
}

void ControlFoldersTest::TearDown() {
    SetSetting("browserctl.dataDir", "");
    SetSetting("media.root", "");
    SetSetting("media.roots", "");
    m_dir.reset();
}

bool MountTmpfs(const std::string& folder, size_t bytes) {
    ::mkdir(folder.c_str(), 0700);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void FillFileSystem(const std::string& folder) {
    const std::string path = folder + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::vector<char> block(4096, 'x');
    // Bounded: a tmpfs of a few hundred KiB fills after at most this many blocks.
    for (int i = 0; i < 100000; ++i) {
        if (::write(fd, block.data(), block.size()) <= 0) {
            break;
        }
    }
    // The last partial blocks: byte by byte until nothing more fits.
    for (int i = 0; i < 4096; ++i) {
        if (::write(fd, "x", 1) <= 0) {
            break;
        }
    }
    ::close(fd);
}

}  // namespace kq410test
