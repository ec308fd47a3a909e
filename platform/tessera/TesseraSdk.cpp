// Exports of the SDK stand-in: the library, logins, configuration records and abilities, and
// the stand-in extensions. Each checks its arguments, sends at most one request on the
// login's connection and maps the outcome to the SDK's 1 / 0 (or handle / 0) results.

#include "platform/tessera/TesseraSdk.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/tessera/TesseraCalls.h"
#include "platform/tessera/TesseraReplies.h"

using namespace tessera;

namespace tessera {

int32_t openDeviceStream(const std::shared_ptr<Stream>& s, uint16_t command, int32_t channel,
                         const std::string& args) {
    s->channel = channel;
    int32_t handle = lib().addStream(s);
    if (s->playChannel) {
        lib().attachDrawHook(*s);
    }
    std::string payload;
    wire::appendU32(payload, s->deviceStreamId);
    payload += args;
    std::string reply;
    int err = lib().request(s->loginId, command, channel, payload, SDK_DEFAULT_WAIT_MS, &reply);
    if (err != SDK_ERR_NONE) {
        setLastError(err);
        lib().removeStream(handle);
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
        s->total = replies::streamTotal(reply);
    }
    setLastError(SDK_ERR_NONE);
    return handle;
}

int32_t intoBuffer(int err, const std::string& reply, void* out, int32_t size, int32_t* retLen) {
    return err != SDK_ERR_NONE ? fail(err) : result(replies::copyRecord(reply, out, size, retLen));
}

int32_t stopDeviceStream(int32_t handle, Stream::Kind kind) {
    auto s = lib().stream(handle);
    if (!s || s->kind != kind) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    lib().removeStream(handle);
    std::string id;
    wire::appendU32(id, s->deviceStreamId);
    // The handle is gone locally whatever the device answers.
    lib().request(s->loginId, wire::kStreamStop, 0, id, 2000, nullptr);
    return ok();
}

}  // namespace tessera

extern "C" {

int32_t SDK_Init(fDisConnect cb, void* user) {
    TESSERA_CALL(cb, user);
    lib().init(cb, user);
    return ok();
}

void SDK_Cleanup(void) {
    TESSERA_CALL0();
    lib().cleanup();
}

int32_t SDK_SetReconnectCallBack(fHaveReConnect cb, void* user) {
    TESSERA_CALL(cb, user);
    lib().setReconnect(cb, user);
    return ok();
}

int32_t SDK_SetMessageCallBack(fMessageCallBack cb, void* user) {
    TESSERA_CALL(cb, user);
    lib().setMessageCallback(cb, user);
    return ok();
}

int32_t SDK_SetNotifyCallBack(fDrawCallBack cb, void* user) {
    TESSERA_CALL(cb, user);
    lib().setDrawCallback(cb, user);
    return ok();
}

int32_t SDK_GetLastError(void) {
    TESSERA_CALL0();
    return lastError();
}

uint32_t SDK_GetSDKVersion(void) {
    TESSERA_CALL0();
    return 0x01000002u;
}

int32_t SDK_SetNetParam(const SDK_NETPARAM* param) {
    TESSERA_CALL(standin::rec(param, sizeof(SDK_NETPARAM)));
    if (!param) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    lib().setNetParam(*param);
    return ok();
}

int32_t SDK_Login(const char* ip, uint16_t port, const char* user, const char* password,
                  SDK_DEVICEINFO* info, int32_t* error, int32_t loginMode, void* reserved) {
    TESSERA_CALL(ip, port, user, standin::secret(password), info, error, loginMode, reserved);
    auto report = [&](int err) {
        if (error) {
            *error = err;
        }
        return fail(err);
    };
    if (!lib().initialised()) {
        return report(SDK_ERR_NOT_INIT);
    }
    if (!ip || !user || !password) {
        return report(SDK_ERR_BAD_ARGUMENT);
    }
    auto login = std::make_shared<Login>();
    login->ip = ip;
    login->port = port;
    login->user = user;
    login->password = password;
    int32_t id = lib().addLogin(login);
    int err = lib().connectLogin(login, info);
    if (err != SDK_ERR_NONE) {
        lib().removeLogin(id);
        return report(err);
    }
    // From now on a lost connection is reported.
    login->established = true;
    if (error) {
        *error = SDK_ERR_NONE;
    }
    setLastError(SDK_ERR_NONE);
    return id;
}

int32_t SDK_Logout(int32_t loginId) {
    TESSERA_CALL(loginId);
    // Unregistered first: the device closes after its answer, and that close is no loss.
    auto login = lib().removeLogin(loginId);
    if (!login) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    if (auto conn = login->connection()) {
        int32_t status = 0;
        std::string reply;
        if (!login->lost) {
            conn->request(wire::kLogout, 0, std::string(), 1000, &status, &reply);
        }
        conn->close();
    }
    return ok();
}

int32_t SDK_StartListen(int32_t loginId) {
    TESSERA_CALL(loginId);
    int32_t r = simpleRequest(loginId, wire::kListenStart, 0, std::string(), SDK_DEFAULT_WAIT_MS);
    if (auto l = lib().login(loginId); r == 1 && l) {
        l->listening = true;
    }
    return r;
}

int32_t SDK_StopListen(int32_t loginId) {
    TESSERA_CALL(loginId);
    if (auto l = lib().login(loginId)) {
        l->listening = false;
    }
    return simpleRequest(loginId, wire::kListenStop, 0, std::string(), SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_GetDevConfig(int32_t loginId, uint32_t command, int32_t channel, void* buf, int32_t len,
                         int32_t* retLen, int32_t waitMs, intptr_t inputWord, int32_t inputLen) {
    const void* input = reinterpret_cast<const void*>(inputWord);
    TESSERA_CALL(loginId, command, channel, buf, len, retLen, waitMs,
                 standin::rec(input, inputLen > 0 ? static_cast<size_t>(inputLen) : 0));
    // A read without a buffer is allowed for a request block or a size of 0 (a read
    // that answers nothing, as the camera's bad-pixel test, which runs during it).
    if (len < 0 || (!buf && !input && len != 0) || inputLen < 0 ||
        static_cast<uint32_t>(inputLen) > wire::kMaxPayload - 4) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, command);
    if (input && inputLen > 0) {
        appendBytes(p, input, static_cast<size_t>(inputLen));
    }
    std::string reply;
    const int err = lib().request(loginId, wire::kGetConfig, channel, p, waitMs, &reply);
    return intoBuffer(err, reply, buf, len, retLen);
}

int32_t SDK_SetDevConfig(int32_t loginId, uint32_t command, int32_t channel, const void* buf,
                         int32_t len, int32_t waitMs) {
    TESSERA_CALL(loginId, command, channel,
                 standin::rec(buf, len > 0 ? static_cast<size_t>(len) : 0), len, waitMs);
    if (!buf || len < 0 || static_cast<uint32_t>(len) > wire::kMaxPayload - 4) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, command);
    appendBytes(p, buf, static_cast<size_t>(len));
    return simpleRequest(loginId, wire::kSetConfig, channel, p, waitMs);
}

int32_t SDK_QueryAbility(int32_t loginId, int32_t type, void* out, int32_t size, int32_t* retLen,
                         int32_t waitMs) {
    TESSERA_CALL(loginId, type, out, size, retLen, waitMs);
    if (!out || size < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(type));
    std::string reply;
    const int err = lib().request(loginId, wire::kAbility, 0, p, waitMs, &reply);
    return intoBuffer(err, reply, out, size, retLen);
}

int32_t SDK_QueryDevInfo(int32_t loginId, int32_t type, void* out, int32_t size, int32_t* retLen,
                         int32_t waitMs) {
    TESSERA_CALL(loginId, type, out, size, retLen, waitMs);
    if (!out || size < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    const int err = storeGet(loginId, wire::kStoreState, static_cast<uint32_t>(type), 0,
                             std::string(), waitMs, &reply);
    return intoBuffer(err, reply, out, size, retLen);
}

int32_t SDK_SetDevTime(int32_t loginId, const SDK_TIME* time) {
    TESSERA_CALL(loginId, timeArg(time));
    if (!time) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    appendTime(p, *time);
    return simpleRequest(loginId, wire::kSetTime, 0, p, SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_GetDevTime(int32_t loginId, SDK_TIME* time, int32_t waitMs) {
    TESSERA_CALL(loginId, time, waitMs);
    if (!time) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    if (!simpleRequest(loginId, wire::kGetTime, 0, std::string(), waitMs, &reply)) {
        return 0;
    }
    return replies::time(reply, time) ? 1 : fail(SDK_ERR_DEVICE);
}

int32_t SDK_ResetDefault(int32_t loginId, uint32_t mask) {
    TESSERA_CALL(loginId, mask);
    std::string p;
    wire::appendU32(p, mask);
    return simpleRequest(loginId, wire::kReset, 0, p, SDK_DEFAULT_WAIT_MS);
}

int32_t TESSERA_Transact(int32_t loginId, uint32_t command, int32_t channel, const void* in,
                         uint32_t inLen, void* out, uint32_t outSize, uint32_t* outLen,
                         int32_t waitMs) {
    TESSERA_CALL(loginId, command, channel, standin::rec(in, inLen), out, outSize, outLen, waitMs);
    if ((!in && inLen > 0) || inLen > wire::kMaxPayload - 4) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, command);
    if (inLen > 0) {
        appendBytes(p, in, inLen);
    }
    std::string reply;
    if (!simpleRequest(loginId, wire::kTransact, channel, p, waitMs, &reply)) {
        return 0;
    }
    int32_t got = 0;
    int err = replies::copyRecord(
        reply, out, static_cast<int32_t>(std::min<uint32_t>(outSize, INT32_MAX)), &got);
    if (err == SDK_ERR_NONE && outLen) {
        *outLen = static_cast<uint32_t>(got);
    }
    return result(err);
}

int32_t TESSERA_SetOption(const char* key, const char* value) {
    if (!key || !value) {
        return 0;
    }
    return lib().setOption(key, value) ? 1 : 0;
}

int32_t TESSERA_NextCall(char* line, uint32_t size) {
    std::string text;
    if (!line || size == 0 || !lib().journal().next(&text)) {
        return 0;
    }
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(line, text.data(), n);
    line[n] = 0;
    return static_cast<int32_t>(n);
}

int64_t TESSERA_GetCounter(const char* key) {
    if (!key) {
        return -1;
    }
    std::string k(key);
    if (k == "audio.decoded") {
        return lib().audioDecoded.load();
    }
    if (k == "talk.sent") {
        return lib().talkSent.load();
    }
    if (k == "logins") {
        return lib().loginCount();
    }
    if (k == "reconnects") {
        return lib().reconnects.load();
    }
    return -1;
}

int64_t TESSERA_GetPlayCounter(int32_t playHandle, const char* key) {
    auto s = lib().stream(playHandle);
    if (!s || !s->playChannel || !key) {
        return -1;
    }
    const PlayChannelStats st = s->playChannel->stats();
    const std::string k(key);
    if (k == "decoded") {
        return static_cast<int64_t>(st.decoded);
    }
    if (k == "presented") {
        return static_cast<int64_t>(st.presented);
    }
    if (k == "dropped") {
        return static_cast<int64_t>(st.dropped);
    }
    if (k == "width") {
        return st.width;
    }
    if (k == "height") {
        return st.height;
    }
    if (k == "audio.samples") {
        return static_cast<int64_t>(st.audioSamples);
    }
    if (k == "audio.played") {
        return static_cast<int64_t>(st.audioPlayed);
    }
    if (k == "second.presented") {
        return static_cast<int64_t>(s->view->secondPresented());
    }
    return -1;
}

}  // extern "C"
