#pragma once

// The local wall-clock time as the Windows record the control's notices and
// logs carry. Any thread.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CommCtrl.h"

// Now, in local time, with milliseconds (GetLocalTime).
KQ410_API SYSTEMTIME GetLocalSystemTime();
