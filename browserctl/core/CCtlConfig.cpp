// CCtl: the configuration, ability and state wrappers, the SDK-locked
// operations and the device-table lookups of the pages.
//
// Each wrapper fixes the wait it hands to the adapter. The last-error word
// is kept only where the operation says so; it is atomic, since pages also
// call these from worker threads of their own.

#include "browserctl/core/CCtl.h"

#include <cstring>

namespace {

constexpr int kSetConfigWaitMs = 500;
constexpr int kAbilityWaitMs = 3000;
constexpr int kStateWaitMs = 1000;
constexpr int kDeviceTimeWaitMs = 2000;
constexpr int kUserInfoWaitMs = 1000;
constexpr int kDiskWaitMs = 5000;
constexpr int kAlarmIOWaitMs = 2000;
constexpr int kRecordStateWaitMs = 2000;
constexpr int kAlarmOutputType = 7;

}  // namespace

int CCtl::GetDevConfig(int login, int command, int channel, void* buffer, int size, int* returned,
                       void* query, int querySize, int wait) {
    if (m_sdk == nullptr) {
        return -1;
    }
    unsigned got = 0;
    const int r = m_sdk->GetDevConfig(login, static_cast<unsigned>(command), channel, buffer,
                                      static_cast<unsigned>(size), &got, wait,
                                      reinterpret_cast<intptr_t>(query), querySize);
    if (r == 1 && returned != nullptr) {
        *returned = static_cast<int>(got);
    }
    return r;
}

int CCtl::SetDevConfig(int login, int command, int channel, void* buffer, int size) {
    return m_sdk == nullptr
               ? -1
               : m_sdk->SetDevConfig(login, static_cast<unsigned>(command), channel, buffer,
                                     static_cast<unsigned>(size), kSetConfigWaitMs);
}

int CCtl::QueryDevAbility(int login, int type, void* buffer, int size, int* returned) {
    return m_sdk == nullptr
               ? -1
               : m_sdk->QueryDevAbility(login, type, buffer, size, returned, kAbilityWaitMs);
}

int CCtl::QueryDevState(int login, int type, void* buffer, int size, int* returned) {
    return m_sdk == nullptr
               ? -1
               : m_sdk->QueryDevState(login, type, buffer, size, returned, kStateWaitMs);
}

int CCtl::DeviceTime(int operation, int login, SDK_TIME* time) {
    return m_sdk == nullptr ? -1 : m_sdk->DevTime(operation, login, time, kDeviceTimeWaitMs);
}

int CCtl::GetUserInfo(int login, void* buffer) {
    if (m_sdk == nullptr || buffer == nullptr) {
        return -1;
    }
    return m_sdk->QueryUserInfo(login, buffer, kUserInfoWaitMs);
}

int CCtl::OperateUserInfo(int login, int operation, void* record, void* second) {
    if (m_sdk == nullptr || record == nullptr) {
        return -1;
    }
    const int r = m_sdk->OperateUserInfo(login, operation, record, second, kUserInfoWaitMs);
    if (r != 1) {
        KeepSdkError();
    }
    return r;
}

int CCtl::RebootDevice(int login) {
    return m_sdk == nullptr ? -1 : m_sdk->RebootDevice(login);
}

int CCtl::RestoreDefaults(int login, int mask) {
    return m_sdk == nullptr ? -1 : m_sdk->ResetDefault(login, mask);
}

int CCtl::ControlDisk(int login, int operation, intptr_t parameter, int /*ignored*/) {
    return m_sdk == nullptr ? -1 : m_sdk->DiskControl(login, operation, parameter, kDiskWaitMs);
}

int CCtl::QueryDiskState(int login, void* buffer) {
    return m_sdk == nullptr ? -1 : m_sdk->QueryDiskState(login, buffer, kDiskWaitMs);
}

int CCtl::QueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                   const void* range, int rangeSize, int waitMs) {
    return m_sdk == nullptr ? -1
                            : m_sdk->QueryLog(login, type, buffer, size, count, filter, range,
                                              rangeSize, waitMs);
}

int CCtl::QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned,
                            int /*ignored*/) {
    return m_sdk == nullptr
               ? -1
               : m_sdk->QueryAlarmIOState(login, type, buffer, size, returned, kAlarmIOWaitMs);
}

int CCtl::SetAlarmOutState(int login, int /*ignored*/, void* buffer, int size) {
    return m_sdk == nullptr ? -1 : m_sdk->SetAlarmIOState(login, kAlarmOutputType, buffer, size);
}

int CCtl::QueryRecordState(int login, void* buffer, int size, int* returned, int /*ignored*/) {
    return m_sdk == nullptr
               ? -1
               : m_sdk->QueryRecordState(login, buffer, size, returned, kRecordStateWaitMs);
}

int CCtl::SetRecordState(int login, const void* buffer, int size) {
    return m_sdk == nullptr ? -1 : m_sdk->SetRecordState(login, buffer, size);
}

template <typename Op>
int CCtl::RunLocked(SdkErrorRead read, Op op) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    std::unique_lock<std::recursive_mutex> lock(m_sdkLock);
    const int r = op();
    if (r != 1 && read == SdkErrorRead::WhileLocked) {
        KeepSdkError();
    }
    lock.unlock();
    if (r != 1 && read == SdkErrorRead::AfterRelease) {
        KeepSdkError();
    }
    return r;
}

int CCtl::GetSDKVersion(int* version) {
    return RunLocked(SdkErrorRead::AfterRelease, [&] { return m_sdk->GetSDKVersion(version); });
}

int CCtl::GetPlayerVersion(int* version) {
    return RunLocked(SdkErrorRead::AfterRelease, [&] { return m_sdk->GetPlayerVersion(version); });
}

int CCtl::DownloadByName(int login, SDK_FILEINFO* file, const char* path, int /*ignored1*/,
                         int /*ignored2*/, int* download) {
    int handle = 0;
    const int r = RunLocked(SdkErrorRead::AfterRelease, [&] {
        return m_sdk->DownloadByNameV2(login, file, path, nullptr, nullptr, &handle);
    });
    if (r == 1 && download != nullptr) {
        *download = handle;
    }
    return r;
}

int CCtl::GetDownloadPos(int download, int* total, int* done) {
    return RunLocked(SdkErrorRead::WhileLocked,
                     [&] { return m_sdk->GetDownloadPosV2(download, total, done); });
}

int CCtl::StopDownload(int download) {
    return RunLocked(SdkErrorRead::Never, [&] { return m_sdk->StopDownload(download); });
}

int CCtl::StopDownloadV2(int download) {
    return RunLocked(SdkErrorRead::Never, [&] { return m_sdk->StopDownloadV2(download); });
}

int CCtl::UnlockUser(int login, const char* user) {
    return RunLocked(SdkErrorRead::WhileLocked, [&] { return m_sdk->UnlockUser(login, user); });
}

int CCtl::ExportConfigFile(int login, int area, const char* path, int /*ignored1*/,
                           int /*ignored2*/) {
    int handle = 0;  // not kept
    return RunLocked(SdkErrorRead::WhileLocked,
                     [&] { return m_sdk->ExportConfigFile(login, area, path, 0, 0, &handle); });
}

int CCtl::ImportConfigFile(int login, const char* path) {
    int handle = 0;
    return RunLocked(SdkErrorRead::WhileLocked,
                     [&] { return m_sdk->ImportConfigFile(login, path, 0, 0, &handle, 0); });
}

const SDK_DEVICEINFO* CCtl::GetDeviceInfo(int login) const {
    const int index = FindDeviceByLogin(login);
    return index >= 0 ? &m_devices[index].deviceInfo : nullptr;
}

int CCtl::GetDeviceInfoCopy(int login, SDK_DEVICEINFO* out) const {
    const SDK_DEVICEINFO* info = GetDeviceInfo(login);
    if (info == nullptr || out == nullptr) {
        return 0;
    }
    *out = *info;
    return 1;
}

int CCtl::GetChannelCount(int login, int* count) const {
    const SDK_DEVICEINFO* info = GetDeviceInfo(login);
    if (info == nullptr) {
        return -1;
    }
    if (count != nullptr) {
        *count = info->channels;
    }
    return 1;
}

int CCtl::GetLoginUserName(int login, std::string& name) const {
    const int index = FindDeviceByLogin(login);
    if (index < 0) {
        return 0;
    }
    name = m_devices[index].user;
    return 1;
}

int CCtl::CapturePictureByHandle(int play, const char* file) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (play == 0 || file == nullptr) {
        return -1;
    }
    return m_sdk->CapturePicture(play, file);
}
