#pragma once

// The device password: the secret [public] Password of the secrets file
// (default "morvu462", the devices' factory password), shown masked in the
// login boxes and changed only by a login it made. Any thread.

#include <string>

namespace QCHELPER {

// The configured device password.
std::string DevicePassword();
// A password that logged in becomes the setting (saved at once); the same
// value writes nothing.
void KeepProvenDevicePassword(const std::string& password);

}  // namespace QCHELPER
