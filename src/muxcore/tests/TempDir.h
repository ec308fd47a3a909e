#pragma once

#include <stdlib.h>

#include <fstream>
#include <string>

#include "TestBits.h"

namespace muxtest {

// A private temporary folder, removed with its files at the end of the test.
class TempDir {
public:
    TempDir() {
        const char* base = getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/muxcore-XXXXXX";
        char* p = mkdtemp(&tmpl[0]);
        m_path = p ? p : "";
    }
    ~TempDir() {
        if (!m_path.empty()) {
            std::string cmd = "rm -rf '" + m_path + "'";
            (void)!system(cmd.c_str());
        }
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::string write(const std::string& name, const Bytes& data) const {
        std::string f = file(name);
        std::ofstream out(f, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        return f;
    }

private:
    std::string m_path;
};

}  // namespace muxtest
