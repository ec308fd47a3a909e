#include "browserctl/pages/system/UpgradeRun.h"

#include "platform/mfc/WinUser.h"

namespace upgradefile {

void PostReport(void* user, const Report& report) {
    ::PostMessage(static_cast<HWND>(user), kReportMessage, static_cast<WPARAM>(report.phase),
                  static_cast<LPARAM>(report.value));
}

}  // namespace upgradefile
