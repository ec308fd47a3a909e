#include "testing/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "testing/Files.h"

namespace orlextest {

TempDir::TempDir(const std::string& prefix) {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (mkdtemp(&tmpl[0]) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + tmpl);
    }
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::write(const std::string& name, const Bytes& data) const {
    const std::string f = file(name);
    writeFile(f, data);
    return f;
}

}  // namespace orlextest
