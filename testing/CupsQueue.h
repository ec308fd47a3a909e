#pragma once

// A private CUPS print queue for tests: a cupsd of the test's own (its
// configuration, spool and socket in a temporary folder, started and stopped
// by the fixture) with one queue whose backend keeps every job's file and
// copies count. Programs reach it through CUPS_SERVER, which server() names.

#include <sys/types.h>

#include <string>
#include <vector>

#include "testing/TempDir.h"

namespace orlextest {

class CupsQueue {
public:
    // Starts cupsd and adds the queue `name`; ok() tells whether it worked
    // (cupsd needs to run as root to start its backends).
    explicit CupsQueue(const std::string& name = "labels");
    // Stops cupsd.
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& name() const { return m_name; }
    // The socket path to put in CUPS_SERVER.
    std::string server() const { return m_dir.file("cups.sock"); }

    // The files of the first `count` finished jobs, oldest first; fewer when
    // they do not arrive within timeoutMs.
    std::vector<std::string> waitForJobs(size_t count, int timeoutMs = 20000) const;
    // The copies a job's file was printed with (0 when unknown).
    int copiesOf(const std::string& jobFile) const;

private:
    TempDir m_dir{"cups-queue"};
    std::string m_name;
    std::string m_error;
    pid_t m_pid = -1;
};

}  // namespace orlextest
