// Exports of the SDK stand-in: PTZ, the device's logs, users, disks, alarm outputs and
// recording modes, configuration files, reboot and firmware upgrade.

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "platform/tessera/TesseraCalls.h"
#include "platform/tessera/TesseraReplies.h"
#include "platform/tessera/TesseraSdk.h"
#include "platform/tessera/TesseraUpgrade.h"

using namespace tessera;

namespace {

// Largest configuration file the library sends or keeps.
constexpr long kMaxConfigFile = 4 << 20;

// Names are sent without their NUL; a name must fit the device's 1023-character field.
bool validName(const char* user) {
    return user && strnlen(user, 1024) < 1024;
}

// A store read into the caller's buffer with its length in *retLen; 1 / 0.
int32_t readStore(int32_t loginId, uint32_t store, uint32_t number, const std::string& request,
                  void* buf, int32_t size, int32_t* retLen, int32_t waitMs) {
    if (!buf || size < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    const int err = storeGet(loginId, store, number, 0, request, waitMs, &reply);
    return intoBuffer(err, reply, buf, size, retLen);
}

// A store read of exactly `size` bytes; 1 / 0.
int32_t readFixed(int32_t loginId, uint32_t store, void* buf, size_t size, int32_t waitMs) {
    if (!buf) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    int err = storeGet(loginId, store, 0, 0, std::string(), waitMs, &reply);
    if (err != SDK_ERR_NONE) {
        return fail(err);
    }
    return result(replies::copyExact(reply, buf, size));
}

int32_t writeStore(int32_t loginId, uint32_t store, uint32_t number, const void* buf,
                   int32_t size) {
    if (!buf || size < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    return result(
        storeSet(loginId, store, number, 0, buf, static_cast<size_t>(size), SDK_DEFAULT_WAIT_MS));
}

size_t userRecordSize(int32_t operation) {
    return operation <= 2 ? SDK_GROUP_RECORD_SIZE : SDK_USER_RECORD_SIZE;
}

}  // namespace

extern "C" {

int32_t SDK_PTZControl(int32_t loginId, int32_t channel, int32_t code, int32_t value,
                       int32_t stop) {
    TESSERA_CALL(loginId, channel, code, value, stop);
    std::string p;
    for (int32_t v : {code, value, stop}) {
        wire::appendU32(p, static_cast<uint32_t>(v));
    }
    return simpleRequest(loginId, wire::kPtz, channel, p, SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_PTZControlEx(int32_t loginId, int32_t channel, int32_t code, int32_t p1, int32_t p2,
                         int32_t p3, int32_t p4) {
    TESSERA_CALL(loginId, channel, code, p1, p2, p3, p4);
    std::string p;
    for (int32_t v : {code, p1, p2, p3, p4}) {
        wire::appendU32(p, static_cast<uint32_t>(v));
    }
    return simpleRequest(loginId, wire::kPtzEx, channel, p, SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_RebootDevice(int32_t loginId) {
    TESSERA_CALL(loginId);
    return simpleRequest(loginId, wire::kReboot, 0, std::string(), SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_QueryLog(int32_t loginId, int32_t type, void* buf, int32_t size, int32_t* count,
                     int32_t filter, const SDK_TIME* from, const SDK_TIME* to, int32_t waitMs) {
    TESSERA_CALL(loginId, type, buf, size, count, filter, timeArg(from), timeArg(to), waitMs);
    if (!count || !from || !to || type < 0 || type > 8) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string request;
    wire::appendU32(request, static_cast<uint32_t>(filter));
    appendTime(request, *from);
    appendTime(request, *to);
    return readStore(loginId, wire::kStoreLog, static_cast<uint32_t>(type), request, buf, size,
                     count, waitMs);
}

int32_t SDK_QueryUserInfo(int32_t loginId, void* buf, int32_t waitMs) {
    TESSERA_CALL(loginId, buf, waitMs);
    return readFixed(loginId, wire::kStoreUsers, buf, SDK_USERINFO_SIZE, waitMs);
}

int32_t SDK_OperateUserInfo(int32_t loginId, int32_t operation, const void* record,
                            const void* second, int32_t waitMs) {
    const bool needsSecond = operation == 2 || operation == 5 || operation == 6;
    const size_t size = userRecordSize(operation);
    TESSERA_CALL(loginId, operation, standin::rec(record, size),
                 standin::rec(second, needsSecond ? size : 0), waitMs);
    if (!record || operation < 0 || operation > SDK_USER_OP_LAST || (needsSecond && !second)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(operation));
    appendBytes(p, record, size);
    if (needsSecond) {
        appendBytes(p, second, size);
    }
    return simpleRequest(loginId, wire::kUserOperate, 0, p, waitMs);
}

int32_t SDK_GetUserLockState(int32_t loginId, const char* user, uint8_t* locked) {
    TESSERA_CALL(loginId, user, locked);
    if (!validName(user) || !locked) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    int err = storeGet(loginId, wire::kStoreUserLock, 0, 0, user, SDK_DEFAULT_WAIT_MS, &reply);
    if (err != SDK_ERR_NONE) {
        return fail(err);
    }
    return replies::lockState(reply, locked) ? ok() : fail(SDK_ERR_DEVICE);
}

int32_t SDK_UnlockUser(int32_t loginId, const char* user) {
    TESSERA_CALL(loginId, user);
    if (!validName(user)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    return simpleRequest(loginId, wire::kUnlockUser, 0, user, SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_GetEncodeInfo(int32_t loginId, void* buf, int32_t size, int32_t* count,
                          int32_t waitMs) {
    TESSERA_CALL(loginId, buf, size, count, waitMs);
    if (!count) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    int32_t bytes = 0;
    if (!readStore(loginId, wire::kStoreEncodeInfo, 0, std::string(), buf, size, &bytes, waitMs)) {
        return 0;
    }
    *count = bytes / SDK_CHANNEL_NAME_SIZE;
    return 1;
}

int32_t SDK_QueryDiskState(int32_t loginId, void* buf, int32_t waitMs) {
    TESSERA_CALL(loginId, buf, waitMs);
    return readFixed(loginId, wire::kStoreDiskState, buf, SDK_DISKSTATE_SIZE, waitMs);
}

int32_t SDK_DiskControl(int32_t loginId, int32_t operation, intptr_t parameter, int32_t waitMs) {
    TESSERA_CALL(loginId, operation, parameter, waitMs);
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(operation));
    if (operation == SDK_DISK_CONTROL_RECORD) {
        const auto* record = reinterpret_cast<const uint8_t*>(parameter);
        const uint32_t size = record != nullptr ? ORLEX::Bytes::loadLE32(record) : 0;
        if (size < 8 || size > SDK_DISK_CONTROL_RECORD_MAX) {
            return fail(SDK_ERR_BAD_ARGUMENT);
        }
        p.append(reinterpret_cast<const char*>(record), size);
    } else {
        wire::appendU32(p, static_cast<uint32_t>(parameter));
    }
    return simpleRequest(loginId, wire::kDiskControl, 0, p, waitMs);
}

int32_t SDK_QueryAlarmIOState(int32_t loginId, int32_t type, void* buf, int32_t size,
                              int32_t* retLen, int32_t waitMs) {
    TESSERA_CALL(loginId, type, buf, size, retLen, waitMs);
    if (!readStore(loginId, wire::kStoreAlarmIO, static_cast<uint32_t>(type), std::string(), buf,
                   size, retLen, waitMs)) {
        return 0;
    }
    // The alarm-output state (2) and mode (7) answers count entries, not bytes.
    if (retLen && (type == 2 || type == 7)) {
        *retLen /= type == 2 ? 4 : 32;
    }
    return 1;
}

int32_t SDK_SetAlarmIOState(int32_t loginId, int32_t type, const void* buf, int32_t size) {
    TESSERA_CALL(loginId, type, standin::rec(buf, size > 0 ? static_cast<size_t>(size) : 0), size);
    return writeStore(loginId, wire::kStoreAlarmIO, static_cast<uint32_t>(type), buf, size);
}

int32_t SDK_QueryRecordState(int32_t loginId, void* buf, int32_t size, int32_t* retLen,
                             int32_t waitMs) {
    TESSERA_CALL(loginId, buf, size, retLen, waitMs);
    return readStore(loginId, wire::kStoreRecordState, 0, std::string(), buf, size, retLen, waitMs);
}

int32_t SDK_SetRecordState(int32_t loginId, const void* buf, int32_t size) {
    TESSERA_CALL(loginId, standin::rec(buf, size > 0 ? static_cast<size_t>(size) : 0), size);
    return writeStore(loginId, wire::kStoreRecordState, 0, buf, size);
}

int32_t SDK_ExportConfigFile(int32_t loginId, int32_t area, const char* path, int32_t c,
                             int32_t d) {
    TESSERA_CALL(loginId, area, path, c, d);
    if (!path) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    int err = storeGet(loginId, wire::kStoreConfigFile, static_cast<uint32_t>(area), 0,
                       std::string(), SDK_DEFAULT_WAIT_MS, &reply);
    if (err != SDK_ERR_NONE) {
        return fail(err);
    }
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        return fail(SDK_ERR_FILE);
    }
    const bool written = std::fwrite(reply.data(), 1, reply.size(), f) == reply.size();
    if (std::fclose(f) != 0 || !written) {
        return fail(SDK_ERR_FILE);
    }
    setLastError(SDK_ERR_NONE);
    return lib().addConfigFile();
}

int32_t SDK_ImportConfigFile(int32_t loginId, const char* path, int32_t b, int32_t c, int32_t e) {
    TESSERA_CALL(loginId, path, b, c, e);
    if (!path) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        return fail(SDK_ERR_FILE);
    }
    std::string bytes;
    char piece[16384];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, f)) > 0 &&
           bytes.size() <= static_cast<size_t>(kMaxConfigFile)) {
        bytes.append(piece, n);
    }
    std::fclose(f);
    if (bytes.size() > static_cast<size_t>(kMaxConfigFile)) {
        return fail(SDK_ERR_FILE);
    }
    int err = storeSet(loginId, wire::kStoreConfigFile, 0, 0, bytes.data(), bytes.size(),
                       SDK_DEFAULT_WAIT_MS);
    if (err != SDK_ERR_NONE) {
        return fail(err);
    }
    setLastError(SDK_ERR_NONE);
    return lib().addConfigFile();
}

int32_t SDK_CloseConfigFile(int32_t handle) {
    TESSERA_CALL(handle);
    return lib().removeConfigFile(handle) ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_StartUpgrade(int32_t loginId, const char* path, fUpgradeCallBack cb, void* user) {
    TESSERA_CALL(loginId, path, cb, user);
    struct stat st {};
    if (!path || !lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<uint64_t>(st.st_size) > UINT32_MAX) {
        return fail(SDK_ERR_FILE);
    }
    auto u = std::make_shared<TesseraUpgrade>(loginId, path, static_cast<uint64_t>(st.st_size), cb,
                                              user);
    setLastError(SDK_ERR_NONE);
    return lib().addUpgrade(u);
}

int32_t SDK_BeginUpgrade(int32_t upgradeHandle) {
    TESSERA_CALL(upgradeHandle);
    auto u = lib().upgrade(upgradeHandle);
    if (!u) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    return result(u->begin());
}

int32_t SDK_CloseUpgrade(int32_t upgradeHandle) {
    TESSERA_CALL(upgradeHandle);
    auto u = lib().removeUpgrade(upgradeHandle);
    if (!u) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    // A transfer or write still running on the device is given up.
    lib().post(u->loginId, wire::kUpgradeAbort, 0, std::string());
    return ok();
}

}  // extern "C"
