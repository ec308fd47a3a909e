#pragma once

// The policy for operations that change a device beyond recall: restarting
// it, restoring its defaults, upgrading its firmware, formatting its disks
// and deleting its users. The web host sets it from "host.allowDestructive"
// (off by default) and refuses the destructive script methods while it is
// off; the pages ask it before those operations. Any thread.

#include <atomic>
#include <string_view>

#include "browserctl/core/Kq410Export.h"

class KQ410_API CHostPolicy {
public:
    static CHostPolicy& Instance();

    bool AllowDestructive() const { return m_allowDestructive.load(); }
    void SetAllowDestructive(bool allow) { m_allowDestructive = allow; }

    // The script methods that restart, reset or upgrade a device
    // (RebootDevice, DefaultConfigDev, SoftUpdateDlg, SoftUpdateByLogID).
    static bool IsDestructiveMethod(std::string_view name);

private:
    std::atomic<bool> m_allowDestructive{false};
};
