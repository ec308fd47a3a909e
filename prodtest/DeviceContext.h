#pragma once

// The device context of one main-list row: a copy of the row's 492-byte
// search record and two working texts that the device pages fill and show
// again later. Contexts are always held through shared ownership: the main
// dialog's row map holds one reference per row, the pages hold further ones
// from CQelCfgHelperDlg::GetDeviceContexts. A context's address identifies
// the device to QELSDK_AdvDeviceConfig (its first four bytes are the ids).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "camclient/QELSdkTypes.h"

namespace QCHELPER {

struct QELDEVCONTEXT {
    QELSDK::QELDEVSEARCHINFOREQ record;  // the search record as received
    char deviceKey[QELSDK::kKeySize];    // read through the search channel (preview page)
    char storage[16];                    // storage text, ANSI, NUL-padded
};
static_assert(offsetof(QELDEVCONTEXT, record) == 0, "the ids lead the context");
static_assert(sizeof(QELDEVCONTEXT) == 492 + 76 + 16, "device context size");

using DeviceContextPtr = std::shared_ptr<QELDEVCONTEXT>;
using DeviceContexts = std::vector<DeviceContextPtr>;

// A zero-filled context holding a copy of record.
DeviceContextPtr MakeDeviceContext(const QELSDK::QELDEVSEARCHINFOREQ& record);

// Texts of the record's fields (ANSI converted to UTF-8, up to the first NUL).
std::string DeviceName(const QELSDK::QELDEVSEARCHINFOREQ& r);
std::string DeviceAddress(const QELSDK::QELDEVSEARCHINFOREQ& r);
std::string DeviceMac(const QELSDK::QELDEVSEARCHINFOREQ& r);
std::string DeviceUuid(const QELSDK::QELDEVSEARCHINFOREQ& r);
std::string DeviceSoftwareVersion(const QELSDK::QELDEVSEARCHINFOREQ& r);
std::string DeviceHardwareVersion(const QELSDK::QELDEVSEARCHINFOREQ& r);

}  // namespace QCHELPER
