#pragma once

// A private temporary folder for one test (or one test suite).

#include <string>

#include "testing/Bytes.h"

namespace orlextest {

// Creates $TMPDIR/<prefix>-XXXXXX (/tmp when TMPDIR is unset) and removes it
// with everything in it when destroyed. Not copyable. Throws
// std::runtime_error when the folder cannot be created.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "orlex");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // True once the folder exists (always, since the constructor throws otherwise).
    bool ok() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }
    // Path of `name` inside the folder (the file need not exist).
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes `name` inside the folder with the bytes; returns its path.
    std::string write(const std::string& name, const Bytes& data) const;

private:
    std::string m_path;
};

}  // namespace orlextest
