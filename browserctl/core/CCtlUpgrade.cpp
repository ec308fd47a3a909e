#include "browserctl/core/CCtl.h"

int CCtl::StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user) {
    const int index = FindDeviceByLogin(login);
    if (m_sdk == nullptr || path == nullptr || index < 0) {
        return -1;
    }
    if (m_devices[index].upgradeHandle != 0) {
        StopUpgrade(login);
    }
    int handle = 0;
    const int result = m_sdk->StartUpgrade(login, path, callback, user, &handle);
    if (result == 1) {
        m_devices[index].upgradeHandle = handle;
    }
    return result;
}

int CCtl::StopUpgrade(int login) {
    const int index = FindDeviceByLogin(login);
    if (index < 0) {
        return -1;
    }
    const int handle = m_devices[index].upgradeHandle;
    m_devices[index].upgradeHandle = 0;
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return 1;
    }
    return m_sdk->StopUpgrade(handle);
}
