// The operations of CSDKKD27 that are more than one checked call: login, live video, the
// exchanged picture values, PTZ code translation, upgrade, talk, file search, playback by
// name, the local player and the device calls with their own copies and checks.

#include "bridgeplug/CSDKKD27.h"

#include <array>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "bridgeplug/AdapterRules.h"
#include "bridgeplug/ConfigAccess.h"
#include "platform/qxplayer/QxPlayer.h"
#include "platform/tessera/TesseraSdk.h"

using namespace bridgeplug;

namespace {

// Buffers the library receives the login texts and the upgrade path in; longer texts are
// refused before any call instead of being cut.
constexpr size_t kAddressField = 80;
constexpr size_t kAccountField = 160;
constexpr size_t kPathField = 260;
constexpr size_t kUserNameField = 1024;

// Network parameters written before every login (connect and wait times).
SDK_NETPARAM loginNetParam() {
    SDK_NETPARAM p{};
    p.waitTimeMs = 30000;
    p.connectTimeMs = 15000;
    p.connectTries = 15;
    p.streamConnectTimeMs = 8000;
    p.keepAliveTimeMs = 5000;
    return p;
}

bool fits(const char* text, size_t field) {
    return strnlen(text, field) < field;
}

// One PTZ command of the control as the library's code, value and stop flag.
struct PtzCode {
    int code;
    bool ownValue;  // the caller's value; else `value`
    int value;
    int stop;
};

bool ptzCode(int command, PtzCode* out) {
    auto take = [&](int code, int stop) {
        *out = PtzCode{code, true, 0, stop};
        return true;
    };
    if (command >= 1 && command <= 4) {
        return take(command - 1, 0);  // up, down, left, right
    }
    if (command >= 5 && command <= 8) {
        return take(command + 1, 0);  // the diagonals
    }
    if (command == 9 || command == 10) {
        return take(command - 5, 0);  // zoom
    }
    if (command >= 13 && command <= 16) {
        // Light and wiper: on for 13 and 15, off for 14 and 16, whatever the value.
        *out = PtzCode{14, false, command == 13 || command == 15 ? 1 : 0, 0};
        return true;
    }
    switch (command) {
        case 19:
            return take(11, 0);
        case 20:
            return take(10, 0);
        case 21:
            return take(12, 0);
        default:
            break;
    }
    if (command >= 30 && command <= 33) {
        return take(command - 30, 1);  // stop a direction
    }
    if (command >= 40 && command <= 45) {
        return take(command - 36, 1);  // stop zoom and diagonals
    }
    return false;
}

// One extended PTZ command: the library's code and which of b, c, d, e it passes.
struct PtzExCode {
    int code;
    bool b, c, d, e;
};

bool ptzExCode(int command, PtzExCode* out) {
    if (command >= 100 && command <= 103) {
        *out = PtzExCode{command - 68, true, true, false, true};
    } else if (command == 104 || command == 105) {
        *out = PtzExCode{command - 68, true, true, false, false};
    } else if (command == 106) {
        *out = PtzExCode{37, true, false, false, false};  // 37, not 38
    } else if (command == 107 || command == 108) {
        *out = PtzExCode{command - 68, false, false, false, false};
    } else if (command == 109 || command == 110) {
        *out = PtzExCode{command - 68, true, false, false, false};
    } else if (command == 111 || command == 112) {
        *out = PtzExCode{command - 68, true, true, false, false};
    } else if (command >= 113 && command <= 117) {
        *out = PtzExCode{command - 68, true, false, false, false};
    } else if (command == 118) {
        *out = PtzExCode{118, false, false, false, false};
    } else if (command == 120 || command == 121) {
        *out = PtzExCode{command - 68, true, true, false, false};
    } else if (command == 150) {
        *out = PtzExCode{129, false, false, false, false};
    } else if (command == 200) {
        *out = PtzExCode{13, true, false, true, false};
    } else {
        return false;
    }
    return true;
}

// The talk callback the adapter hands to the library: captured audio goes to the device,
// the device's audio to the decoder. Runs on the library's threads.
void talkData(int32_t talkHandle, char* data, int32_t length, uint8_t kind, void* /*user*/) {
    if (kind == 0) {
        SDK_TalkSendData(talkHandle, data, length);
    } else if (kind == 1) {
        SDK_AudioDecode(data, length);
    }
}

// Copies a file record field by field (the name as NUL-terminated text); the words at 196
// and 200 only for the whole record.
void copyFileRecord(const SDK_FILEINFO& from, bool whole, SDK_FILEINFO* to) {
    to->channel = from.channel;
    std::memset(to->fileName, 0, sizeof to->fileName);
    std::memcpy(to->fileName, from.fileName, strnlen(from.fileName, sizeof to->fileName - 1));
    to->frameNum = from.frameNum;
    to->startTime = from.startTime;
    to->endTime = from.endTime;
    to->fileSize = from.fileSize;
    to->driveNo = from.driveNo;
    to->startCluster = from.startCluster;
    if (whole) {
        to->hint = from.hint;
        to->flags = from.flags;
    }
}

// The time record of the log range: words 1, 2, 3, 5, 6, 7 (or 9, 10, 11, 13, 14, 15).
SDK_TIME rangeTime(const uint8_t* range, size_t first) {
    auto word = [&](size_t i) {
        return static_cast<int32_t>(ORLEX::Bytes::loadLE32(range + 4 * i));
    };
    return SDK_TIME{word(first),     word(first + 1), word(first + 2),
                    word(first + 4), word(first + 5), word(first + 6)};
}

}  // namespace

int CSDKKD27::Init(void* user) {
    if (m_initialised) {
        return 1;
    }
    const int32_t r = SDK_Init(m_initFirst, user);
    SDK_SetReconnectCallBack(m_initSecond, user);
    if (r != 1) {
        return -1;
    }
    m_initialised = true;
    return 1;
}

int CSDKKD27::Cleanup() {
    if (m_initialised) {
        SDK_Cleanup();
        m_initialised = false;
    }
    return 1;
}

int CSDKKD27::SetInitParams(fDisConnect first, fHaveReConnect second) {
    m_initFirst = first;
    m_initSecond = second;
    return 1;
}

int CSDKKD27::Login(const char* address, int port, const char* user, const char* password,
                    SDK_DEVICEINFO* info, int* login) {
    if (anyZero(address, user, password, info)) {
        return -1;
    }
    // The library's buffers hold the address under 80 and the account under 160 bytes.
    if (!fits(address, kAddressField) || !fits(user, kAccountField) ||
        !fits(password, kAccountField)) {
        return -1;
    }
    std::array<char, kAddressField> addressCopy{};
    std::array<char, kAccountField> userCopy{};
    std::array<char, kAccountField> passwordCopy{};
    std::strcpy(addressCopy.data(), address);
    std::strcpy(userCopy.data(), user);
    std::strcpy(passwordCopy.data(), password);
    const SDK_NETPARAM param = loginNetParam();
    SDK_SetNetParam(&param);
    SDK_DEVICEINFO record{};
    const int32_t r = SDK_Login(addressCopy.data(), static_cast<uint16_t>(port), userCopy.data(),
                                passwordCopy.data(), &record, nullptr, 0, nullptr);
    // The password leaves no copy behind.
    std::fill(passwordCopy.begin(), passwordCopy.end(), '\0');
    if (r == 0) {
        return -1;
    }
    *login = r;
    *info = record;
    info->reserved2[sizeof info->reserved2 - 1] = 0;
    return 1;
}

int CSDKKD27::RealPlay(int login, int channel, int streamType, HWND window, int* play,
                       int bufferedFrames, int user) {
    if (login == 0 || channel < 0) {
        return -1;
    }
    SDK_SetPlayBufNum(0, bufferedFrames < 1 ? 1 : bufferedFrames > 50 ? 50 : bufferedFrames);
    // Stream types 0..10 go on as they are; any other value hands the channel in their place.
    const int type = streamType >= 0 && streamType <= 10 ? streamType : channel;
    return handleResult(withErrorRead(SDK_RealPlay(login, channel, window, type, user)), play);
}

int CSDKKD27::GetVideoEffect(int play, int* k1, int* k2, int* k3, int* k4) {
    if (play == 0) {
        return -1;
    }
    uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    if (SDK_GetVideoEffect(play, &b1, &b2, &b3, &b4) == 0) {
        return -1;
    }
    // The second and third values change places.
    *k1 = b1;
    *k2 = b3;
    *k3 = b2;
    *k4 = b4;
    return 1;
}

int CSDKKD27::GetPlayerColor(int port, int* k1, int* k2, int* k3, int* k4) {
    if (port == 0) {
        return -1;
    }
    int32_t x1 = 0, x2 = 0, x3 = 0, x4 = 0;
    if (QXP_GetColor(port, 0, &x1, &x2, &x3, &x4) == 0) {
        return -1;
    }
    *k1 = x1;
    *k2 = x4;
    *k3 = x2;
    *k4 = x3;
    return 1;
}

int CSDKKD27::GetChannelColor(int login, int channel, int* k1, int* k2, int* k3, int* k4) {
    return ConfigAccess::getChannelColor(login, channel, k1, k2, k3, k4);
}

int CSDKKD27::SetChannelColor(int login, int channel, int k1, int k2, int k3, int k4) {
    const int k[4] = {k1, k2, k3, k4};
    return ConfigAccess::setChannelColor(login, channel, k, false, 0, 0);
}

int CSDKKD27::SetChannelColorEx(int login, int channel, int k1, int k2, int k3, int k4, int flag,
                                int value) {
    const int k[4] = {k1, k2, k3, k4};
    return ConfigAccess::setChannelColor(login, channel, k, true, flag, value);
}

int CSDKKD27::PTZControl(int login, int channel, int command, int value) {
    PtzCode c;
    if (login == 0 || channel < 0 || !ptzCode(command, &c)) {
        return -1;
    }
    return eq1(SDK_PTZControl(login, channel, c.code, c.ownValue ? value : c.value, c.stop));
}

int CSDKKD27::PTZControlEx(int login, int channel, int command, int b, int c, int d, int e) {
    PtzExCode x;
    if (login == 0 || channel < 0 || !ptzExCode(command, &x)) {
        return -1;
    }
    return eq1(SDK_PTZControlEx(login, channel, x.code, x.b ? b : 0, x.c ? c : 0, x.d ? d : 0,
                                x.e ? e : 0));
}

int CSDKKD27::StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user,
                           int* handle) {
    if (login == 0 || !path || !fits(path, kPathField)) {
        return -1;
    }
    std::array<char, kPathField> pathCopy{};
    std::strcpy(pathCopy.data(), path);
    const int32_t h = SDK_StartUpgrade(login, pathCopy.data(), callback, user);
    if (h == 0) {
        return -1;
    }
    if (SDK_BeginUpgrade(h) != 1) {
        SDK_CloseUpgrade(h);
        return -1;
    }
    *handle = h;
    return 1;
}

int CSDKKD27::StartTalk(int login, int /*ignored*/, void* user, int* handle) {
    if (login == 0) {
        return -1;
    }
    const int32_t h = SDK_StartTalk(login, talkData, user);
    if (h == 0) {
        return -1;
    }
    if (SDK_StartAudioCapture() == 0) {
        SDK_StopTalk(h);
        return -1;
    }
    *handle = h;
    return 1;
}

int CSDKKD27::StopTalk(int handle) {
    if (handle == 0) {
        return -1;
    }
    SDK_StopAudioCapture();
    return eq1(SDK_StopTalk(handle));
}

int CSDKKD27::FindFile(int login, int channel, int fileType, const SDK_TIME* from,
                       const SDK_TIME* to, int count, int* find) {
    // The count is only checked.
    if (login == 0 || !from || !to || channel < 0 || count < 0) {
        return -1;
    }
    // Field by field into records of our own.
    const SDK_TIME fromCopy = *from, toCopy = *to;
    const int32_t h = withErrorRead(
        SDK_FindFile(login, channel, fileType, nullptr, &fromCopy, &toCopy, 0, 10000));
    if (h == 0) {
        return -1;
    }
    *find = h;
    return 1;
}

int CSDKKD27::findNextFile(int find, SDK_FILEINFO* info, bool whole, bool* end) {
    if (find == 0 || !info) {
        return -1;
    }
    SDK_FILEINFO record{};
    const int32_t r = SDK_FindNextFile(find, &record);
    if (r == 0) {
        *end = true;
        return 1;
    }
    if (r != 1) {
        return -1;
    }
    *end = false;
    copyFileRecord(record, whole, info);
    return 1;
}

int CSDKKD27::FindNextFile(int find, SDK_FILEINFO* info, bool* end) {
    return findNextFile(find, info, false, end);
}

int CSDKKD27::FindNextFileV2(int find, SDK_FILEINFO* info, bool* end) {
    return findNextFile(find, info, true, end);
}

int CSDKKD27::playBackByName(int login, const SDK_FILEINFO* info, bool whole, HWND window,
                             fDownLoadPosCallBack a, void* b, int* play, fDataCallBack c, void* d) {
    // The window is the last playback window whatever comes of the call.
    m_lastPlaybackWindow = window;
    if (login == 0 || !info) {
        return -1;
    }
    SDK_FILEINFO record{};
    copyFileRecord(*info, whole, &record);
    return handleResult(SDK_PlayBackByName(login, &record, window, a, b, c, d), play);
}

int CSDKKD27::PlayBackByName(int login, const SDK_FILEINFO* info, HWND window,
                             fDownLoadPosCallBack a, void* b, int* play) {
    return playBackByName(login, info, false, window, a, b, play, nullptr, nullptr);
}

int CSDKKD27::PlayBackByNameV2(int login, const SDK_FILEINFO* info, HWND window,
                               fDownLoadPosCallBack a, void* b, int* play, fDataCallBack c,
                               void* d) {
    return playBackByName(login, info, true, window, a, b, play, c, d);
}

int CSDKKD27::GetPlayPos(int play, SDK_TIME* current, SDK_TIME* start, SDK_TIME* end) {
    SDK_TIME c{}, s{}, e{};
    const int32_t r = SDK_GetPlayPos(play, &c, &s, &e);
    if (r != 0) {
        if (current) {
            *current = c;
        }
        if (start) {
            *start = s;
        }
        if (end) {
            *end = e;
        }
    }
    return eq1(r);
}

int CSDKKD27::DownloadByName(int login, const SDK_FILEINFO* info, const char* path,
                             fDownLoadPosCallBack a, void* b, int* handle) {
    if (!info) {
        return -1;
    }
    SDK_FILEINFO record{};
    copyFileRecord(*info, true, &record);
    return handleResult(SDK_DownloadByName(login, &record, path, a, b), handle);
}

int CSDKKD27::GetDownloadPos(int handle, int* first, int* second) {
    int32_t x = 0, y = 0;
    if (SDK_GetDownloadPos(handle, &x, &y) != 1) {
        return -1;
    }
    *first = x;
    *second = y;
    return 1;
}

int CSDKKD27::LocalOpenFile(int port, const char* path, HWND window) {
    if (!path) {
        return -1;
    }
    if (QXP_Init(window) == 0) {
        return -1;
    }
    if (QXP_OpenFile(port, path) == 0) {
        QXP_Free();
        return -1;
    }
    uint8_t fileMode = 1;
    QXP_SetOption(port, QXP_OPTION_FILE_MODE, &fileMode);
    if (QXP_Play(port, window) == 0) {
        QXP_CloseFile(port);
        QXP_Free();
        return -1;
    }
    m_lastPlaybackWindow = window;
    return 1;
}

int CSDKKD27::LocalGetPos(int port, float* position) {
    const float p = QXP_GetPlayPos(port);
    // Never outside 0..1 (nor "not a number").
    *position = p > 1.0f ? 1.0f : p >= 0.0f ? p : 0.0f;
    return 1;
}

int CSDKKD27::GetDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                           unsigned* returned, int wait, intptr_t input, int reserved) {
    return ConfigAccess::getDevConfig(login, command, channel, buffer, size, returned, wait, input,
                                      reserved);
}

int CSDKKD27::SetDevConfig(int login, unsigned command, int channel, const void* buffer,
                           unsigned size, int wait) {
    return ConfigAccess::setDevConfig(login, command, channel, buffer, size, wait);
}

int CSDKKD27::QueryDevState(int login, int type, void* buffer, int size, int* returned,
                            int /*wait*/) {
    return ConfigAccess::queryDevState(login, type, buffer, size, returned);
}

int CSDKKD27::QueryDevAbility(int login, int type, void* buffer, int size, int* returned,
                              int /*wait*/) {
    return ConfigAccess::queryDevAbility(login, type, buffer, size, returned);
}

int CSDKKD27::QueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                       const void* range, int rangeSize, int /*ignored*/) {
    if (rangeSize != 84 || !range) {
        return -1;
    }
    const auto* words = static_cast<const uint8_t*>(range);
    const SDK_TIME from = rangeTime(words, 1);
    const SDK_TIME to = rangeTime(words, 9);
    int32_t n = 0;
    if (SDK_QueryLog(login, type >= 0 && type <= 8 ? type : 0, buffer, size, &n, filter, &from, &to,
                     20000) != 1) {
        return -1;
    }
    *count = n;
    return 1;
}

int CSDKKD27::DevTime(int operation, int login, SDK_TIME* time, int /*ignored*/) {
    if (!time || (operation != 1 && operation != 2)) {
        return -1;
    }
    SDK_TIME copy = *time;
    if (operation == 2) {
        return eq1(SDK_SetDevTime(login, &copy));
    }
    // The caller's record changes only when the device answered (an unreachable device
    // leaves it as it was).
    if (SDK_GetDevTime(login, &copy, 10000) != 1) {
        return -1;
    }
    *time = copy;
    return 1;
}

int CSDKKD27::OperateUserInfo(int login, int operation, const void* record, const void* second,
                              int /*ignored*/) {
    if (!record || operation < 0 || operation > 6) {
        return -1;
    }
    // Modifying and changing a password need the record as read (or with the old password).
    const bool needsSecond = operation == 2 || operation == 5 || operation == 6;
    if (needsSecond && !second) {
        return -1;
    }
    return eq1(
        SDK_OperateUserInfo(login, operation, record, needsSecond ? second : nullptr, 10000));
}

int CSDKKD27::QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned,
                                int /*ignored*/) {
    int32_t r = 0;
    if (SDK_QueryAlarmIOState(login, type, buffer, size, &r, 10000) == 0) {
        return -1;
    }
    *returned = r;
    return 1;
}

int CSDKKD27::QueryRecordState(int login, void* buffer, int size, int* returned, int /*ignored*/) {
    int32_t r = 0;
    if (SDK_QueryRecordState(login, buffer, size, &r, 10000) == 0) {
        return -1;
    }
    *returned = r;
    return 1;
}

int CSDKKD27::GetUserLockState(int login, const char* name, int* locked) {
    if (!name || !fits(name, kUserNameField)) {
        return -1;
    }
    const std::string copy(name);
    uint8_t flag = 0;
    if (SDK_GetUserLockState(login, copy.c_str(), &flag) != 1) {
        return -1;
    }
    *locked = flag != 0 ? 1 : 0;
    return 1;
}

int CSDKKD27::UnlockUser(int login, const char* name) {
    if (!name || !fits(name, kUserNameField)) {
        return -1;
    }
    const std::string copy(name);
    return eq1(SDK_UnlockUser(login, copy.c_str()));
}

int CSDKKD27::GetEncodeInfo(int login, void* buffer, int size, int* returned, int /*ignored*/) {
    int32_t r = 0;
    if (SDK_GetEncodeInfo(login, buffer, size, &r, 10000) != 1) {
        return -1;
    }
    *returned = r;
    return 1;
}

int CSDKKD27::QueryDiskState(int login, void* buffer, int /*ignored*/) {
    if (!buffer) {
        return -1;
    }
    std::array<uint8_t, SDK_DISKSTATE_SIZE> state{};
    if (SDK_QueryDiskState(login, state.data(), 10000) != 1) {
        return -1;
    }
    std::memcpy(buffer, state.data(), 128);
    return 1;
}
