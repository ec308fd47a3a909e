// Exports of the SDK stand-in. Each checks its arguments, sends at most one request on the
// login's connection and maps the outcome to the SDK's 1 / 0 (or handle / 0) results.

#include "platform/tessera/TesseraSdk.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/tessera/TesseraLibrary.h"

using tessera::FindResult;
using tessera::Login;
using tessera::Stream;
using tessera::TesseraLibrary;
namespace wire = tessera::wire;

namespace {

TesseraLibrary& lib() {
    return TesseraLibrary::instance();
}

int32_t fail(int err) {
    tessera::setLastError(err);
    return 0;
}

int32_t ok() {
    tessera::setLastError(SDK_ERR_NONE);
    return 1;
}

void appendTime(std::string& s, const SDK_TIME& t) {
    wire::appendU32(s, static_cast<uint32_t>(t.year));
    wire::appendU32(s, static_cast<uint32_t>(t.month));
    wire::appendU32(s, static_cast<uint32_t>(t.day));
    wire::appendU32(s, static_cast<uint32_t>(t.hour));
    wire::appendU32(s, static_cast<uint32_t>(t.minute));
    wire::appendU32(s, static_cast<uint32_t>(t.second));
}

std::string fixedText(const char* text, size_t field) {
    std::string s(field, '\0');
    if (text) {
        std::strncpy(&s[0], text, field - 1);
    }
    return s;
}

// Registers the stream and starts it on the device under the client-chosen id (the handle);
// a reply with a u32 gives the stream's total bytes. The handle, or 0 (stream removed).
int32_t openDeviceStream(const std::shared_ptr<Stream>& s, uint16_t command, int32_t channel,
                         const std::string& args) {
    int32_t handle = lib().addStream(s);
    std::string payload;
    wire::appendU32(payload, s->deviceStreamId);
    payload += args;
    std::string reply;
    int err = lib().request(s->loginId, command, channel, payload, SDK_DEFAULT_WAIT_MS, &reply);
    if (err != SDK_ERR_NONE) {
        tessera::setLastError(err);
        lib().removeStream(handle);
        return 0;
    }
    if (reply.size() >= 4) {
        std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
        s->total = ORLEX::Bytes::loadLE32(reinterpret_cast<const uint8_t*>(reply.data()));
    }
    tessera::setLastError(SDK_ERR_NONE);
    return handle;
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

int32_t simpleRequest(int32_t loginId, uint16_t command, int32_t channel,
                      const std::string& payload, int waitMs, std::string* reply = nullptr) {
    int err = lib().request(loginId, command, channel, payload, waitMs, reply);
    return err == SDK_ERR_NONE ? ok() : fail(err);
}

int32_t playbackCtrl(int32_t playHandle, uint32_t op, int32_t value) {
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kPlayback) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, s->deviceStreamId);
    wire::appendU32(p, op);
    wire::appendU32(p, static_cast<uint32_t>(value));
    return simpleRequest(s->loginId, wire::kPlaybackCtrl, 0, p, SDK_DEFAULT_WAIT_MS);
}

}  // namespace

extern "C" {

int32_t SDK_Init(fDisConnect cb, void* user) {
    lib().init(cb, user);
    return ok();
}

void SDK_Cleanup(void) {
    lib().cleanup();
}

int32_t SDK_SetReconnectCallBack(fHaveReConnect cb, void* user) {
    lib().setReconnect(cb, user);
    return ok();
}

int32_t SDK_SetMessageCallBack(fMessageCallBack cb, void* user) {
    lib().setMessageCallback(cb, user);
    return ok();
}

int32_t SDK_GetLastError(void) {
    return tessera::lastError();
}

uint32_t SDK_GetSDKVersion(void) {
    return 0x01000001u;
}

int32_t SDK_Login(const char* ip, uint16_t port, const char* user, const char* password,
                  SDK_DEVICEINFO* info, int32_t* error, int32_t /*loginMode*/, void* /*reserved*/) {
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
    int err = SDK_ERR_NONE;
    auto conn = tessera::TesseraConnection::connect(ip, port, lib().connectTimeoutMs(), &err);
    if (!conn) {
        return report(err);
    }
    auto login = std::make_shared<Login>();
    login->ip = ip;
    login->port = port;
    login->conn = conn;
    int32_t id = lib().addLogin(login);
    conn->start([id](const wire::Header& h, const uint8_t* d,
                     size_t n) { TesseraLibrary::instance().onEvent(id, h, d, n); },
                [id] { TesseraLibrary::instance().onClosed(id); });
    std::string payload =
        fixedText(user, wire::kUserField) + fixedText(password, wire::kPasswordField);
    std::string reply;
    err = lib().request(id, wire::kLogin, 0, payload, SDK_DEFAULT_WAIT_MS, &reply);
    if (err == SDK_ERR_NONE && reply.size() < sizeof(SDK_DEVICEINFO)) {
        err = SDK_ERR_DEVICE;
    }
    if (err != SDK_ERR_NONE) {
        lib().removeLogin(id);
        conn->close();
        return report(err);
    }
    // From now on a lost connection is reported.
    login->established = true;
    if (info) {
        std::memcpy(info, reply.data(), sizeof(SDK_DEVICEINFO));
        info->reserved2[15] = 0;
        info->serialNumber[15] = 0;
    }
    if (error) {
        *error = SDK_ERR_NONE;
    }
    tessera::setLastError(SDK_ERR_NONE);
    return id;
}

int32_t SDK_Logout(int32_t loginId) {
    // Unregistered first: the device closes after its answer, and that close is no loss.
    auto login = lib().removeLogin(loginId);
    if (!login) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    int32_t status = 0;
    std::string reply;
    login->conn->request(wire::kLogout, 0, std::string(), 1000, &status, &reply);
    login->conn->close();
    return ok();
}

int32_t SDK_StartListen(int32_t loginId) {
    return simpleRequest(loginId, wire::kListenStart, 0, std::string(), SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_StopListen(int32_t loginId) {
    return simpleRequest(loginId, wire::kListenStop, 0, std::string(), SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_GetDevConfig(int32_t loginId, uint32_t command, int32_t channel, void* buf, int32_t len,
                         int32_t* retLen, int32_t waitMs, int32_t /*reserved1*/,
                         int32_t /*reserved2*/) {
    if (!buf || len < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, command);
    std::string reply;
    if (!simpleRequest(loginId, wire::kGetConfig, channel, p, waitMs, &reply)) {
        return 0;
    }
    if (reply.size() > static_cast<size_t>(len)) {
        return fail(SDK_ERR_BUFFER_SMALL);
    }
    std::memcpy(buf, reply.data(), reply.size());
    if (retLen) {
        *retLen = static_cast<int32_t>(reply.size());
    }
    return ok();
}

int32_t SDK_SetDevConfig(int32_t loginId, uint32_t command, int32_t channel, const void* buf,
                         int32_t len, int32_t waitMs) {
    if (!buf || len < 0 || static_cast<uint32_t>(len) > wire::kMaxPayload - 4) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, command);
    p.append(static_cast<const char*>(buf), static_cast<size_t>(len));
    return simpleRequest(loginId, wire::kSetConfig, channel, p, waitMs);
}

int32_t SDK_QueryAbility(int32_t loginId, int32_t type, void* out, int32_t size, int32_t* retLen,
                         int32_t waitMs) {
    if (!out || size < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(type));
    std::string reply;
    if (!simpleRequest(loginId, wire::kAbility, 0, p, waitMs, &reply)) {
        return 0;
    }
    if (reply.size() > static_cast<size_t>(size)) {
        return fail(SDK_ERR_BUFFER_SMALL);
    }
    std::memcpy(out, reply.data(), reply.size());
    if (retLen) {
        *retLen = static_cast<int32_t>(reply.size());
    }
    return ok();
}

int32_t SDK_SetDevTime(int32_t loginId, const SDK_TIME* time) {
    if (!time) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    appendTime(p, *time);
    return simpleRequest(loginId, wire::kSetTime, 0, p, SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_GetDevTime(int32_t loginId, SDK_TIME* time) {
    if (!time) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    if (!simpleRequest(loginId, wire::kGetTime, 0, std::string(), SDK_DEFAULT_WAIT_MS, &reply)) {
        return 0;
    }
    if (reply.size() != sizeof(SDK_TIME)) {
        return fail(SDK_ERR_DEVICE);
    }
    const auto* p = reinterpret_cast<const uint8_t*>(reply.data());
    int32_t* f[6] = {&time->year, &time->month,  &time->day,
                     &time->hour, &time->minute, &time->second};
    for (int i = 0; i < 6; ++i) {
        *f[i] = static_cast<int32_t>(ORLEX::Bytes::loadLE32(p + 4 * i));
    }
    return 1;
}

int32_t SDK_ResetDefault(int32_t loginId, uint32_t mask) {
    std::string p;
    wire::appendU32(p, mask);
    return simpleRequest(loginId, wire::kReset, 0, p, SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_RealPlay(int32_t loginId, int32_t channel, void* window, int32_t streamType,
                     int32_t /*reserved*/) {
    if (!lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = std::make_shared<Stream>();
    s->kind = Stream::kLive;
    s->loginId = loginId;
    if (!lib().openChannel(*s, window)) {
        return fail(SDK_ERR_NO_DEVICE);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(streamType));
    return openDeviceStream(s, wire::kLiveStart, channel, p);
}

int32_t SDK_StopRealPlay(int32_t playHandle) {
    return stopDeviceStream(playHandle, Stream::kLive);
}

int32_t SDK_SetRealDataCB(int32_t playHandle, fRealDataCallBack cb, void* user) {
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kLive) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    s->realCb = cb;
    s->realUser = user;
    return ok();
}

int32_t SDK_SaveRealData(int32_t playHandle, const char* file) {
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kLive || !file) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    if (s->file) {
        std::fclose(s->file);
    }
    s->file = std::fopen(file, "wb");
    return s->file ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_StopSaveRealData(int32_t playHandle) {
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kLive) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    if (!s->file) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::fclose(s->file);
    s->file = nullptr;
    return ok();
}

int32_t SDK_CapturePicture(int32_t playHandle, const char* file) {
    auto s = lib().stream(playHandle);
    if (!s || !file || !s->channel) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    const std::string path(file);
    if (!s->channel->capture(path, playcore::snapshotFormatOf(path))) {
        return fail(SDK_ERR_DEVICE);
    }
    return ok();
}

int32_t SDK_OpenSound(int32_t playHandle) {
    return lib().openSound(playHandle) ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_CloseSound(void) {
    return lib().closeSound() ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_FindFile(int32_t loginId, int32_t channel, int32_t fileType, const char* /*cardId*/,
                     const SDK_TIME* from, const SDK_TIME* to, int32_t /*isTime*/, int32_t waitMs) {
    if (!from || !to) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(fileType));
    appendTime(p, *from);
    appendTime(p, *to);
    std::string reply;
    if (!simpleRequest(loginId, wire::kFindFile, channel, p, waitMs, &reply)) {
        return 0;
    }
    if (reply.size() % sizeof(SDK_FILEINFO) != 0) {
        return fail(SDK_ERR_DEVICE);
    }
    auto f = std::make_shared<FindResult>();
    f->files.resize(reply.size() / sizeof(SDK_FILEINFO));
    if (!reply.empty()) {
        std::memcpy(f->files.data(), reply.data(), reply.size());
    }
    for (auto& file : f->files) {
        file.fileName[sizeof file.fileName - 1] = 0;
    }
    tessera::setLastError(SDK_ERR_NONE);
    return lib().addFind(f);
}

int32_t SDK_FindNextFile(int32_t findHandle, SDK_FILEINFO* info) {
    auto f = lib().find(findHandle);
    if (!f || !info) {
        tessera::setLastError(SDK_ERR_BAD_ARGUMENT);
        return -1;
    }
    if (f->next >= f->files.size()) {
        return 0;
    }
    *info = f->files[f->next++];
    return 1;
}

int32_t SDK_FindClose(int32_t findHandle) {
    return lib().removeFind(findHandle) ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_PlayBackByTime(int32_t loginId, int32_t channel, const SDK_TIME* from,
                           const SDK_TIME* to, void* window, fDownLoadPosCallBack posCb,
                           void* posUser, fDataCallBack dataCb, int32_t streamType,
                           void* dataUser) {
    if (!from || !to || !lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = std::make_shared<Stream>();
    s->kind = Stream::kPlayback;
    s->loginId = loginId;
    s->posCb = posCb;
    s->posUser = posUser;
    s->dataCb = dataCb;
    s->dataUser = dataUser;
    if (!lib().openChannel(*s, window)) {
        return fail(SDK_ERR_NO_DEVICE);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(streamType));
    appendTime(p, *from);
    appendTime(p, *to);
    return openDeviceStream(s, wire::kPlaybackStart, channel, p);
}

int32_t SDK_StopPlayBack(int32_t playHandle) {
    return stopDeviceStream(playHandle, Stream::kPlayback);
}

int32_t SDK_NormalPlayBack(int32_t playHandle) {
    return playbackCtrl(playHandle, wire::kOpNormal, 0);
}

int32_t SDK_StepPlayBack(int32_t playHandle, int32_t step) {
    // Step 1 shows the next frame and stays paused; any other value goes back to normal play.
    return playbackCtrl(playHandle, step == 1 ? wire::kOpStep : wire::kOpNormal, 0);
}

int32_t SDK_SetPlayOption(int32_t playHandle, int32_t kind, int32_t option, void* value) {
    auto s = lib().stream(playHandle);
    const Stream::Kind want = kind == 2 ? Stream::kPlayback : Stream::kLive;
    if (!s || (kind != 1 && kind != 2) || s->kind != want) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    switch (option) {
        case SDK_PLAYOPT_SOUND:
            if (!value) {
                return fail(SDK_ERR_BAD_ARGUMENT);
            }
            if (*static_cast<const uint8_t*>(value) != 0) {
                return lib().openSound(playHandle) ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
            }
            s->channel->setSound(false);
            return ok();
        case SDK_PLAYOPT_LOAD:
        case SDK_PLAYOPT_SECOND_VIEW:
        case SDK_PLAYOPT_DECRYPT:
        case SDK_PLAYOPT_OVERLAY:
            return value ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
        default:
            return fail(SDK_ERR_NOT_SUPPORTED);
    }
}

int32_t SDK_AdjustFluency(int32_t playHandle, int32_t level) {
    auto s = lib().stream(playHandle);
    if (!s || !s->channel || level < 0 || level > 6) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    s->channel->setFluency(level);
    return ok();
}

int32_t SDK_PausePlayBack(int32_t playHandle, int32_t pause) {
    return playbackCtrl(playHandle, pause ? wire::kOpPause : wire::kOpResume, 0);
}

int32_t SDK_FastPlayBack(int32_t playHandle) {
    return playbackCtrl(playHandle, wire::kOpFast, 0);
}

int32_t SDK_SlowPlayBack(int32_t playHandle) {
    return playbackCtrl(playHandle, wire::kOpSlow, 0);
}

int32_t SDK_SetPlayPos(int32_t playHandle, int32_t offsetTime, uint32_t offsetByte) {
    // The device seeks by seconds; a byte offset is turned into seconds of 1 KiB frames.
    int32_t seconds = offsetTime >= 0 ? offsetTime : static_cast<int32_t>(offsetByte / 5120u);
    return playbackCtrl(playHandle, wire::kOpSeek, seconds);
}

uint32_t SDK_GetPlayedTime(int32_t playHandle) {
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kPlayback) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    const int fps = s->feeder ? s->feeder->frameRate() : 25;
    return s->videoFrames / static_cast<uint32_t>(fps);
}

int32_t SDK_DownloadByTime(int32_t loginId, int32_t channel, int32_t fileType, const SDK_TIME* from,
                           const SDK_TIME* to, const char* file, fDownLoadPosCallBack cb,
                           void* user) {
    if (!from || !to || !file || !lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = std::make_shared<Stream>();
    s->kind = Stream::kDownload;
    s->loginId = loginId;
    s->posCb = cb;
    s->posUser = user;
    s->file = std::fopen(file, "wb");
    if (!s->file) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(fileType));
    appendTime(p, *from);
    appendTime(p, *to);
    return openDeviceStream(s, wire::kDownloadStart, channel, p);
}

int32_t SDK_GetDownloadPos(int32_t downloadHandle, int32_t* total, int32_t* done) {
    auto s = lib().stream(downloadHandle);
    if (!s || s->kind != Stream::kDownload || !total || !done) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    *total = static_cast<int32_t>(s->total);
    *done = static_cast<int32_t>(s->done);
    return ok();
}

int32_t SDK_StopDownload(int32_t downloadHandle) {
    return stopDeviceStream(downloadHandle, Stream::kDownload);
}

int32_t SDK_StartTalk(int32_t loginId, fAudioDataCallBack cb, void* user) {
    if (!lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = std::make_shared<Stream>();
    s->kind = Stream::kTalk;
    s->loginId = loginId;
    s->audioCb = cb;
    s->audioUser = user;
    return openDeviceStream(s, wire::kTalkStart, 0, std::string());
}

int32_t SDK_TalkSendData(int32_t talkHandle, const char* data, int32_t len) {
    auto s = lib().stream(talkHandle);
    if (!s || s->kind != Stream::kTalk || !data || len < 0 ||
        static_cast<uint32_t>(len) > wire::kMaxPayload - 4) {
        tessera::setLastError(SDK_ERR_BAD_ARGUMENT);
        return -1;
    }
    auto login = lib().login(s->loginId);
    if (!login) {
        return -1;
    }
    std::string p;
    wire::appendU32(p, s->deviceStreamId);
    p.append(data, static_cast<size_t>(len));
    if (!login->conn->post(wire::kTalkData, 0, p)) {
        tessera::setLastError(SDK_ERR_DISCONNECTED);
        return -1;
    }
    lib().talkSent += len;
    return len;
}

int32_t SDK_StopTalk(int32_t talkHandle) {
    return stopDeviceStream(talkHandle, Stream::kTalk);
}

int32_t SDK_StartAudioCapture(void) {
    return lib().startCapture() ? ok() : fail(SDK_ERR_NO_DEVICE);
}

int32_t SDK_StopAudioCapture(void) {
    lib().stopCapture();
    return ok();
}

int32_t SDK_AudioDecode(const char* data, int32_t len) {
    if (!data || len < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    lib().audioDecoded += len;
    return ok();
}

int32_t TESSERA_Transact(int32_t loginId, uint32_t command, int32_t channel, const void* in,
                         uint32_t inLen, void* out, uint32_t outSize, uint32_t* outLen,
                         int32_t waitMs) {
    if ((!in && inLen > 0) || inLen > wire::kMaxPayload - 4) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, command);
    if (inLen > 0) {
        p.append(static_cast<const char*>(in), inLen);
    }
    std::string reply;
    if (!simpleRequest(loginId, wire::kTransact, channel, p, waitMs, &reply)) {
        return 0;
    }
    if (reply.size() > outSize || (!out && !reply.empty())) {
        return fail(SDK_ERR_BUFFER_SMALL);
    }
    if (!reply.empty()) {
        std::memcpy(out, reply.data(), reply.size());
    }
    if (outLen) {
        *outLen = static_cast<uint32_t>(reply.size());
    }
    return ok();
}

int32_t TESSERA_SetOption(const char* key, const char* value) {
    if (!key || !value) {
        return 0;
    }
    return lib().setOption(key, value) ? 1 : 0;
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
    return -1;
}

int64_t TESSERA_GetPlayCounter(int32_t playHandle, const char* key) {
    auto s = lib().stream(playHandle);
    if (!s || !s->channel || !key) {
        return -1;
    }
    const PlayChannelStats st = s->channel->stats();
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
    return -1;
}

}  // extern "C"
