#pragma once

// The state one workbook-server application shares with the objects it hands
// out (workbook collections, workbooks, sheets, ranges): the open workbooks,
// the alerts switch and whether the application has quit. The objects serve
// calls on whichever thread makes them, as an out-of-process server would;
// every call holds the session's lock.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/office/ServerError.h"
#include "platform/office/WorkbookFile.h"

namespace office {

struct ExcelSession {
    std::mutex lock;
    // @GuardedBy lock: all below
    std::vector<std::shared_ptr<WorkbookFile>> workbooks;
    bool displayAlerts = true;
    bool quit = false;
    int nextBookNumber = 1;

    // Raises a dispatch error when the application has quit (call with the lock held).
    void checkRunning() const;
    // The open workbook of this file, or null.
    std::shared_ptr<WorkbookFile> findOpen(const std::string& absolutePath) const;
    // Closes a workbook (without saving) and drops it from the list.
    void close(const std::shared_ptr<WorkbookFile>& file);
    // Closes every workbook without saving.
    void closeAll();
};

}  // namespace office
