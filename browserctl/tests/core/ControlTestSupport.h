#pragma once

// What the control's core tests share: the hosting configuration (a Poco
// application object, so settings reach ORLEX::Config), a fixture with a
// private data folder and media root per test, and the mount-namespace
// runner for tests that mount file systems.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/TempDir.h"

namespace kq410test {

// Sets (or with "" clears) a key of the test program's configuration.
void SetSetting(const std::string& key, const std::string& value);

// Each test gets its own data folder and media root (settings
// browserctl.dataDir and media.root); both are cleared afterwards.
class ControlFoldersTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string DataDir() const { return m_dir->path() + "/data"; }
    std::string MediaRoot() const { return m_dir->path() + "/media"; }
    const orlextest::TempDir& Dir() const { return *m_dir; }

private:
    std::unique_ptr<orlextest::TempDir> m_dir;
};

// Mount tests run in their own mount namespace (testing/OwnNamespace.h).
// Mounts a tmpfs of size bytes on folder (in the own namespace); false on failure.
bool MountTmpfs(const std::string& folder, size_t bytes);
// Fills the file system of folder until it is full (a file "filler" in it).
void FillFileSystem(const std::string& folder);

}  // namespace kq410test
