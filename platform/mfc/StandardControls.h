#pragma once

// The basic control classes of the registry: "Static", "Button", "Edit",
// "ComboBox" and "ListBox" with their messages and notifications.

#include "platform/mfc/MfcExport.h"

namespace mfc {

// Registers the basic control classes (InitUiThread does this).
MFC_API void RegisterStandardControls();

}  // namespace mfc
