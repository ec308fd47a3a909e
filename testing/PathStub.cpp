#include "testing/PathStub.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/Files.h"

namespace orlextest {

PathStub::PathStub(const std::string& folder, const std::string& name, const std::string& body) {
    std::filesystem::create_directories(folder);
    m_path = folder + "/" + name;
    writeFile(m_path, "#!/bin/sh\n" + body);
    ::chmod(m_path.c_str(), 0755);
    const char* old = ::getenv("PATH");
    m_oldPath = old ? old : "/usr/bin:/bin";
    ::setenv("PATH", (folder + ":" + m_oldPath).c_str(), 1);
}

PathStub::~PathStub() {
    ::setenv("PATH", m_oldPath.c_str(), 1);
}

std::string recordingStub(const std::string& argsFile, const std::string& copyFile) {
    return "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile +
           "'\nfor a; do last=$a; done\ncp \"$last\" '" + copyFile + "'\n";
}

}  // namespace orlextest
