#pragma once

// The storage read of the device pages (configuration and preview pages):
// the storage record of configuration command 258 read through a login and
// turned into the storage field's text. UI thread or the automatic check's
// worker (it touches no window).

#include <string>

#include "prodtest/CallResult.h"
#include "prodtest/DeviceRecords.h"

namespace QCHELPER {

// Reads login's storage record (zeroed, its size set); on Done, text is its
// StorageText with units, else text is left as it was.
CallOutcome ReadStorageText(int login, StorageUnits units, std::string& text);

}  // namespace QCHELPER
