#include "camclient/QELSdkApi.h"

#include <SDL.h>
#include <ace/Init_ACE.h>
#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkCodec.h"
#include "platform/kvx/KvxMpiMonTsp.h"

using namespace QELSDK;

namespace {

// Process-wide state of the export layer.
struct ExportState {
    std::mutex loginLock;              // serialises UID logins; guards mappedPort
    uint16_t mappedPort = 0;           // local port of the last UID mapping
    std::atomic<KVX_HANDLE> relay{0};  // relay handle, 0 = no relay
};
ExportState& state() {
    static ExportState s;
    return s;
}

CQELSdkManger* manager() {
    return CQELSdkManger::Instance();
}

// A call that sent nothing: recorded and reported as -1.
int notSupported() {
    manager()->setLastError(-1);
    return -1;
}

// The last-error code of a failed login, from the SDK's reason: callers
// name -101 as a connection time-out and -32010 as a refused account.
int loginErrorCode(int32_t sdkError) {
    switch (sdkError) {
        case SDK_ERR_CONNECT:
        case SDK_ERR_TIMEOUT:
            return kErrNoReply;  // -101
        case SDK_ERR_PASSWORD:
            return -32010;
        default:
            return -1;
    }
}

void sdkInitCallback(int32_t, char*, int32_t, void*) {}

void talkData(int32_t talkHandle, char* data, int32_t len, uint8_t kind, void*) {
    if (kind == 0) {
        SDK_TalkSendData(talkHandle, data, len);
    } else if (kind == 1) {
        SDK_AudioDecode(data, len);
    }
}

SDK_TIME toSdkTime(const qel_TIME& t) {
    SDK_TIME s;
    s.year = t.year;
    s.month = t.month;
    s.day = t.day;
    s.hour = t.hour;
    s.minute = t.minute;
    s.second = t.second;
    return s;
}

void fromSdkTime(const SDK_TIME& s, qel_TIME& t) {
    // The two fields camclient does not carry stay as they were.
    t.year = s.year;
    t.month = s.month;
    t.day = s.day;
    t.hour = s.hour;
    t.minute = s.minute;
    t.second = s.second;
}

// Dotted IPv4 text as the device library takes it; the limited broadcast
// address is not a device address and goes the UID way.
bool isDottedAddress(const char* text) {
    in_addr a;
    return inet_pton(AF_INET, text, &a) == 1 && a.s_addr != htonl(INADDR_BROADCAST);
}

int noProgress(unsigned, unsigned, int, void*) {
    return 0;
}

}  // namespace

int QELSDK_AdvDeviceConfig(const uint16_t id[2], int cmd, const void* in, int inLen, void* out,
                           int outLen, int timeoutMs) {
    return manager()->_advDeviceConfig(id, cmd, in, inLen, out, outLen, timeoutMs);
}

int QELSDK_AudioSendDataToBroadcast(int, const char*, int) {
    return notSupported();
}

int QELSDK_AudioStartBroadcast(int, int) {
    return notSupported();
}

int QELSDK_AudioStartPlay(int playHandle) {
    SDK_OpenSound(playHandle);
    return 1;
}

int QELSDK_AudioStartTalk(int loginId, const void*) {
    int32_t h =
        SDK_StartTalk(loginId, talkData, reinterpret_cast<void*>(static_cast<intptr_t>(loginId)));
    if (h != 0 && SDK_StartAudioCapture() == 0) {
        SDK_StopTalk(h);
        return 0;
    }
    return h;
}

void QELSDK_AudioStopBroadcast(int) {}

int QELSDK_AudioStopPlay(int) {
    return SDK_CloseSound();
}

int QELSDK_AudioStopTalk(int talkHandle) {
    SDK_StopAudioCapture();
    return SDK_StopTalk(talkHandle);
}

int QELSDK_CapturePicture(int playHandle, const char* file, int) {
    return SDK_CapturePicture(playHandle, file) ? 0 : -1;
}

int QELSDK_CheckBandwidth(const void*, int, int, int) {
    return 0;
}

int QELSDK_CloseAlarmChan(int) {
    return 0;
}

void QELSDK_Destroy(void) {
    // Workers first: nothing of camclient may run once the SDK is gone.
    manager()->stopTimer();
    {
        std::lock_guard<std::mutex> lock(state().loginLock);
        KVX_F_MPI_MON_DNP_DelPort(state().relay.load(), state().mappedPort);
    }
    SDK_Cleanup();
    SDL_Quit();
}

int QELSDK_DeviceCtrl(int loginId, int cmd, int, void*, int, int, int) {
    // Only the full reset is a device operation; the calibration requests
    // (0xC003, 0xC004) and every other cmd have no call and must not reset.
    if (cmd == 0xC002) {
        return SDK_ResetDefault(loginId, SDK_RESET_ALL);
    }
    return notSupported();
}

int QELSDK_DownloadByTime(int loginId, int channel, int type, const char* file, SDK_TIME from,
                          SDK_TIME to) {
    return SDK_DownloadByTime(loginId, channel, type, &from, &to, file, nullptr, nullptr);
}

int QELSDK_FindFileByTime(int loginId, const qel_FINDCOND* cond, qel_FILEINFO* list, int max,
                          int* count, int) {
    if (count) {
        *count = 0;
    }
    if (cond == nullptr) {
        return 0;
    }
    SDK_TIME from = toSdkTime(cond->from);
    SDK_TIME to = toSdkTime(cond->to);
    int32_t handle =
        SDK_FindFile(loginId, static_cast<int32_t>(cond->channel),
                     static_cast<int32_t>(cond->fileType), nullptr, &from, &to, 0, 10000);
    if (handle == 0) {
        return 0;
    }
    int n = 0;
    while (list != nullptr && n < max) {
        SDK_FILEINFO record;
        std::memset(&record, 0, sizeof record);
        if (SDK_FindNextFile(handle, &record) <= 0) {
            break;
        }
        qel_FILEINFO& e = list[n];
        e.value0 = record.channel;
        e.value4 = record.frameNum;
        e.tag = cond->tag;
        copyText(e.name, sizeof e.name, record.fileName, sizeof record.fileName);
        fromSdkTime(record.startTime, e.start);
        fromSdkTime(record.endTime, e.end);
        ++n;
    }
    if (count) {
        *count = n;
    }
    return handle;
}

int QELSDK_FirewareUpgrade(const qel_IPCAMIFNO* target, const char* path,
                           fUpgradeProgressCallBack cb, unsigned cbArg, void* user) {
    if (target == nullptr || path == nullptr) {
        return -1;
    }
    CQELSdkManger* mgr = manager();
    qel_IPCAMIFNO copy = *target;
    std::string file = path;
    if (cb == nullptr) {
        return mgr->_prepareUpgrade(copy, file, noProgress, cbArg, user);
    }
    // Preparation failures are reported here: the thread would end silently.
    int rc = mgr->_checkUpgrade(copy, file, nullptr);
    if (rc != 0) {
        mgr->setLastError(rc);
        return rc;
    }
    bool started = mgr->workers().start(
        [mgr, copy, file, cb, cbArg, user] { mgr->_prepareUpgrade(copy, file, cb, cbArg, user); });
    return started ? 0 : notSupported();
}

int QELSDK_GetDeviceConfig(int loginId, int cmd, int channel, void* buf, int len, int* retLen) {
    if (cmd != 260) {
        return notSupported();
    }
    if (!buf || len < 0) {
        return SDK_GetDevConfig(loginId, 231, channel, buf, len, retLen, -1, 0, 0);
    }
    // The device's camera record is 36 bytes, the callers' 28 (the camera bytes keep their
    // offsets): it is read into a scratch of at least 36 bytes and the caller gets what fits.
    std::vector<uint8_t> record(std::max<size_t>(static_cast<size_t>(len), 36));
    int32_t got = 0;
    const int32_t r = SDK_GetDevConfig(loginId, 231, channel, record.data(),
                                       static_cast<int32_t>(record.size()), &got, -1, 0, 0);
    if (r == 1) {
        const int n = std::min(len, got);
        std::memcpy(buf, record.data(), static_cast<size_t>(n));
        if (retLen) {
            *retLen = n;
        }
    }
    return r;
}

int QELSDK_GetDownloadPos(int handle) {
    int32_t total = 0;
    int32_t done = 0;
    if (SDK_GetDownloadPos(handle, &total, &done) == 0) {
        return -1;
    }
    if (total <= 0) {
        return -1;  // size not announced yet: no percentage
    }
    if (done == total && handle != 0) {
        SDK_StopDownload(handle);
    }
    return static_cast<int>(static_cast<int64_t>(done) * 100 / total);
}

int QELSDK_GetLastError(void) {
    return manager()->GetLastError();
}

int QELSDK_Init(void) {
    ACE::init();
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Couldn't initialize SDL: %s\n", SDL_GetError());
    }
    manager()->startTimer();
    // Host and account of the relay are settings (never logged).
    const CQELSdkSettings& s = manager()->settings();
    state().relay.store(KVX_F_MPI_MON_DNP_CreateDevNetPortServer(
        s.relayHost.c_str(), 8300, s.relayUser.c_str(), s.relayPassword.c_str(), 1));
    SDK_Init(sdkInitCallback, reinterpret_cast<void*>(1));
    return SDK_SetReconnectCallBack(nullptr, reinterpret_cast<void*>(1));
}

int QELSDK_Login(const char* address, int port, const char* user, const char* password) {
    CQELSdkManger* mgr = manager();
    if (address == nullptr) {
        mgr->setLastError(-1);
        return 0;
    }
    SDK_DEVICEINFO info;
    std::memset(&info, 0, sizeof info);
    int32_t sdkError = SDK_ERR_NONE;
    int32_t login = 0;
    if (isDottedAddress(address)) {
        login = SDK_Login(address, static_cast<uint16_t>(port), user, password, &info, &sdkError, 0,
                          nullptr);
    } else {
        // A device UID: reached through a local port the relay maps to it.
        ExportState& s = state();
        std::lock_guard<std::mutex> lock(s.loginLock);
        s.mappedPort = 0;
        KVX_HANDLE relay = s.relay.load();
        if (relay == 0 ||
            KVX_F_MPI_MON_DNP_AddPortByChNo(relay, address, 1, &s.mappedPort, 2000) != 0) {
            sdkError = SDK_ERR_CONNECT;  // the device cannot be reached
        } else {
            login =
                SDK_Login("127.0.0.1", s.mappedPort, user, password, &info, &sdkError, 0, nullptr);
        }
    }
    mgr->setLastError(login != 0 ? 0 : loginErrorCode(sdkError));
    return login;
}

void QELSDK_Logout(int loginId) {
    manager()->DeviceLogout(loginId);
    SDK_Logout(loginId);
}

int QELSDK_PTZControl(int, int, int, int, int, int) {
    return notSupported();
}

int QELSDK_PlayBackControl(int playHandle, int, int cmd, const int* in, int, void* out,
                           int* outLen) {
    switch (cmd) {
        case 1:
            return SDK_PausePlayBack(playHandle, 0);
        case 2:
            return SDK_PausePlayBack(playHandle, 1);
        case 3:
            return SDK_FastPlayBack(playHandle);
        case 4:
            return SDK_SlowPlayBack(playHandle);
        case 6:
            if (in == nullptr) {
                return 0;
            }
            return SDK_SetPlayPos(playHandle, in[1], static_cast<uint32_t>(in[2]));
        case 7:
            if (out != nullptr && outLen != nullptr && *outLen != 0) {
                int64_t t = static_cast<int32_t>(SDK_GetPlayedTime(playHandle));
                if (*outLen == 8) {
                    std::memcpy(out, &t, sizeof t);
                }
            }
            return 1;
        default:
            return 0;
    }
}

int QELSDK_PlaybackByTime(int loginId, int channel, int streamType, void* window, SDK_TIME from,
                          SDK_TIME to) {
    return SDK_PlayBackByTime(loginId, channel, &from, &to, window, nullptr, nullptr, nullptr,
                              streamType, nullptr);
}

int QELSDK_QueryDevVersion(int loginId, void* out, int size) {
    int32_t returned = 0;
    return SDK_QueryAbility(loginId, SDK_ABILITY_VERSION, out, size, &returned, 1000);
}

void QELSDK_SearchDevices(fSearchDevicesCallBack cb, void* user, unsigned timeoutMs) {
    CQELSdkManger* mgr = manager();
    mgr->workers().start(
        [mgr, cb, user, timeoutMs] { mgr->_searchDevicesText(cb, user, timeoutMs); });
}

void QELSDK_SearchDevices_V2(fSearchDevicesExCallBack cb, void* user, unsigned timeoutMs) {
    CQELSdkManger* mgr = manager();
    mgr->workers().start(
        [mgr, cb, user, timeoutMs] { mgr->_searchDevicesV2(cb, user, timeoutMs); });
}

void QELSDK_SearchDevices_V3(fSearchDevicesExCallBack cb, void* user, unsigned timeoutMs) {
    CQELSdkManger* mgr = manager();
    mgr->workers().start(
        [mgr, cb, user, timeoutMs] { mgr->_searchDevicesV3(cb, user, timeoutMs); });
}

int QELSDK_SetAlarmMessageCallBack(fMessageCallBack cb, void* user) {
    return SDK_SetMessageCallBack(cb, user);
}

void QELSDK_SetConnectTime(int, int) {}

int QELSDK_SetDTime(int loginId, const qel_TIME* time, int) {
    if (time == nullptr) {
        return notSupported();
    }
    SDK_TIME t = toSdkTime(*time);
    return SDK_SetDevTime(loginId, &t);
}

int QELSDK_SetDeviceConfig(int loginId, int cmd, int channel, const void* buf, int len) {
    if (cmd != 260) {
        return notSupported();
    }
    return SDK_SetDevConfig(loginId, 231, channel, buf, len, -1);
}

void QELSDK_SetLocalNicAddr(const char* address) {
    manager()->SetLocalNicAddr(address);
}

int QELSDK_SetupAlarmChan(int, int) {
    return 0;
}

int QELSDK_StartListen(int loginId) {
    return SDK_StartListen(loginId);
}

int QELSDK_StopDownload(int handle) {
    return SDK_StopDownload(handle) ? 0 : -1;
}

int QELSDK_StopPlayback(int playHandle) {
    return SDK_StopPlayBack(playHandle);
}

const char* QELSDK_Version(void) {
    static const std::string version =
        std::string("V1.0") + ".001" + " build " + __DATE__ + " " + __TIME__;
    return version.c_str();
}

int QELSDK_VideoRealPlay(int loginId, int channel, int, int subStream, void* window, int, int) {
    return SDK_RealPlay(loginId, channel, window, subStream ? 3 : 2, 0);
}

int QELSDK_VideoRealRecord(int playHandle, const char* file, int) {
    SDK_SetRealDataCB(playHandle, nullptr, nullptr);
    return SDK_SaveRealData(playHandle, file) ? 0 : -1;
}

int QELSDK_VideoStopRealPlay(int playHandle) {
    return SDK_StopRealPlay(playHandle);
}

int QELSDK_VideoStopRealRecord(int playHandle) {
    return SDK_StopSaveRealData(playHandle) ? 0 : -1;
}
