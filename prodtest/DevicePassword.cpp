#include "prodtest/DevicePassword.h"

#include "prodtest/CSecretsStore.h"

namespace QCHELPER {

namespace {
const char* const kDefaultDevicePassword = "morvu462";
}  // namespace

std::string DevicePassword() {
    return CSecretsStore::Instance()->Get("public", "Password", kDefaultDevicePassword);
}

void KeepProvenDevicePassword(const std::string& password) {
    if (DevicePassword() == password) {
        return;
    }
    CSecretsStore* secrets = CSecretsStore::Instance();
    secrets->Set("public", "Password", password);
    secrets->Save();
}

}  // namespace QCHELPER
