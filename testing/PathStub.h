#pragma once

// A stand-in program first on PATH for one test: a shell script written into
// a folder of the test's, found before the real program; PATH is restored
// when the stub goes away.

#include <string>

namespace orlextest {

class PathStub {
public:
    // Writes `folder/name` with the script body (after "#!/bin/sh") and puts
    // folder first on PATH.
    PathStub(const std::string& folder, const std::string& name, const std::string& body);
    ~PathStub();
    PathStub(const PathStub&) = delete;
    PathStub& operator=(const PathStub&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_oldPath;
};

// The body of a stub that records its arguments (one a line) in argsFile and
// copies its last argument (the file it was given) to copyFile.
std::string recordingStub(const std::string& argsFile, const std::string& copyFile);

}  // namespace orlextest
