// Exports of the SDK stand-in: live video and its options, remote files, playback and
// download, and talk.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/tessera/TesseraCalls.h"
#include "platform/tessera/TesseraReplies.h"
#include "platform/tessera/TesseraSdk.h"

using namespace tessera;

namespace {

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

// A live handle of a known login; null with the last error set.
std::shared_ptr<Stream> liveStream(int32_t playHandle) {
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kLive) {
        setLastError(SDK_ERR_BAD_ARGUMENT);
        return nullptr;
    }
    return s;
}

std::shared_ptr<Stream> newPlayback(int32_t loginId, fDownLoadPosCallBack posCb, void* posUser,
                                    fDataCallBack dataCb, void* dataUser) {
    auto s = std::make_shared<Stream>();
    s->kind = Stream::kPlayback;
    s->loginId = loginId;
    s->posCb = posCb;
    s->posUser = posUser;
    s->dataCb = dataCb;
    s->dataUser = dataUser;
    return s;
}

// A download stream into a new local file; null with the last error set.
std::shared_ptr<Stream> newDownload(int32_t loginId, const char* path, fDownLoadPosCallBack cb,
                                    void* user) {
    auto s = std::make_shared<Stream>();
    s->kind = Stream::kDownload;
    s->loginId = loginId;
    s->posCb = cb;
    s->posUser = user;
    s->file = std::fopen(path, "wb");
    if (!s->file) {
        setLastError(SDK_ERR_FILE);
        return nullptr;
    }
    return s;
}

// The payload of the by-name requests: the stream id is added by openDeviceStream.
std::string fileArgs(const SDK_FILEINFO& file) {
    std::string p;
    appendBytes(p, &file, sizeof file);
    return p;
}

}  // namespace

extern "C" {

int32_t SDK_SetPlayBufNum(int32_t playHandle, int32_t frames) {
    TESSERA_CALL(playHandle, frames);
    if (frames < 1 || frames > 50) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    if (playHandle == 0) {
        lib().setPlayBufFrames(frames);
        return ok();
    }
    auto s = lib().stream(playHandle);
    if (!s || !s->playChannel) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    s->playChannel->setFluency(std::max(0, 6 - frames / 7));
    return ok();
}

int32_t SDK_RealPlay(int32_t loginId, int32_t channel, void* window, int32_t streamType,
                     int32_t user) {
    TESSERA_CALL(loginId, channel, window, streamType, user);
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
    TESSERA_CALL(playHandle);
    return stopDeviceStream(playHandle, Stream::kLive);
}

int32_t SDK_SetRealDataCB(int32_t playHandle, fRealDataCallBack cb, void* user) {
    TESSERA_CALL(playHandle, cb, user);
    auto s = liveStream(playHandle);
    if (!s) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    s->realCb = cb;
    s->realUser = user;
    return ok();
}

int32_t SDK_SetRealDataCallBack(int32_t playHandle, fRealDataCallBackEx cb, void* user,
                                int32_t flag) {
    TESSERA_CALL(playHandle, cb, user, flag);
    auto s = liveStream(playHandle);
    if (!s) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    s->packetCb = cb;
    s->packetUser = user;
    s->packetFlag = flag;
    return ok();
}

int32_t SDK_SaveRealData(int32_t playHandle, const char* file) {
    TESSERA_CALL(playHandle, file);
    auto s = liveStream(playHandle);
    if (!s || !file) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    if (s->file) {
        std::fclose(s->file);
    }
    s->file = std::fopen(file, "wb");
    return s->file ? ok() : fail(SDK_ERR_FILE);
}

int32_t SDK_StopSaveRealData(int32_t playHandle) {
    TESSERA_CALL(playHandle);
    auto s = liveStream(playHandle);
    if (!s) {
        return 0;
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
    TESSERA_CALL(playHandle, file);
    auto s = lib().stream(playHandle);
    if (!s || !file || !s->playChannel) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    const std::string path(file);
    if (!s->playChannel->capture(path, playcore::snapshotFormatOf(path))) {
        return fail(SDK_ERR_DEVICE);
    }
    return ok();
}

int32_t SDK_OpenSound(int32_t playHandle) {
    TESSERA_CALL(playHandle);
    return lib().openSound(playHandle) ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_CloseSound(void) {
    TESSERA_CALL0();
    return lib().closeSound() ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_SetPlayOption(int32_t playHandle, int32_t kind, int32_t option, void* value) {
    TESSERA_CALL(playHandle, kind, option, value);
    auto s = lib().stream(playHandle);
    const Stream::Kind want = kind == 2 ? Stream::kPlayback : Stream::kLive;
    if (!s || (kind != 1 && kind != 2) || s->kind != want || !s->playChannel) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    if (!value) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    switch (option) {
        case SDK_PLAYOPT_SOUND:
            if (*static_cast<const uint8_t*>(value) != 0) {
                return lib().openSound(playHandle) ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
            }
            s->playChannel->setSound(false);
            return ok();
        case SDK_PLAYOPT_LOAD: {
            std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
            s->keyFramesOnly = static_cast<const SDK_LOADOPTION*>(value)->lowered != 0;
            return ok();
        }
        case SDK_PLAYOPT_SECOND_VIEW: {
            if (s->kind != Stream::kLive) {
                return fail(SDK_ERR_NOT_SUPPORTED);
            }
            const auto* v = static_cast<const SDK_SECONDVIEW*>(value);
            s->view->setSecond(v->enabled ? v->window : nullptr);
            return ok();
        }
        case SDK_PLAYOPT_DECRYPT: {
            // The device's streams are not encrypted; the words are kept for the handle.
            std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
            std::memcpy(s->decryptWords, value, sizeof s->decryptWords);
            return ok();
        }
        case SDK_PLAYOPT_OVERLAY: {
            const auto* n = static_cast<const SDK_PLAYNOTIFY*>(value);
            std::lock_guard<std::mutex> lock(s->notifyMutex);
            s->notifyCb = n->callback;
            s->notifyUser = n->user;
            return ok();
        }
        default:
            return fail(SDK_ERR_NOT_SUPPORTED);
    }
}

int32_t SDK_AdjustFluency(int32_t playHandle, int32_t level) {
    TESSERA_CALL(playHandle, level);
    auto s = lib().stream(playHandle);
    if (!s || !s->playChannel || level < 0 || level > 6) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    s->playChannel->setFluency(level);
    return ok();
}

int32_t SDK_GetVideoEffect(int32_t playHandle, uint8_t* brightness, uint8_t* contrast,
                           uint8_t* saturation, uint8_t* hue) {
    TESSERA_CALL(playHandle, brightness, contrast, saturation, hue);
    auto s = liveStream(playHandle);
    if (!s || !brightness || !contrast || !saturation || !hue) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string reply;
    int err = storeGet(s->loginId, wire::kStoreVideoEffect, 0, s->channel, std::string(),
                       SDK_DEFAULT_WAIT_MS, &reply);
    if (err != SDK_ERR_NONE) {
        return fail(err);
    }
    if (reply.size() != 4) {
        return fail(SDK_ERR_DEVICE);
    }
    *brightness = static_cast<uint8_t>(reply[0]);
    *contrast = static_cast<uint8_t>(reply[1]);
    *saturation = static_cast<uint8_t>(reply[2]);
    *hue = static_cast<uint8_t>(reply[3]);
    return ok();
}

int32_t SDK_SetVideoEffect(int32_t playHandle, int32_t brightness, int32_t contrast,
                           int32_t saturation, int32_t hue) {
    TESSERA_CALL(playHandle, brightness, contrast, saturation, hue);
    auto s = liveStream(playHandle);
    if (!s) {
        return 0;
    }
    uint8_t values[4];
    int32_t in[4] = {brightness, contrast, saturation, hue};
    for (int i = 0; i < 4; ++i) {
        if (in[i] < 0 || in[i] > 255) {
            return fail(SDK_ERR_BAD_ARGUMENT);
        }
        values[i] = static_cast<uint8_t>(in[i]);
    }
    return result(storeSet(s->loginId, wire::kStoreVideoEffect, 0, s->channel, values,
                           sizeof values, SDK_DEFAULT_WAIT_MS));
}

int32_t SDK_GetBitRate(int32_t loginId, int32_t playHandle) {
    TESSERA_CALL(loginId, playHandle);
    auto s = lib().stream(playHandle);
    if (!s || (s->kind != Stream::kLive && s->kind != Stream::kPlayback)) {
        setLastError(SDK_ERR_BAD_ARGUMENT);
        return -1;
    }
    setLastError(SDK_ERR_NONE);
    return s->meter.rate();
}

int32_t SDK_FindFile(int32_t loginId, int32_t channel, int32_t fileType, const char* cardId,
                     const SDK_TIME* from, const SDK_TIME* to, int32_t isTime, int32_t waitMs) {
    TESSERA_CALL(loginId, channel, fileType, cardId, timeArg(from), timeArg(to), isTime, waitMs);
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
    auto f = std::make_shared<FindResult>();
    if (!replies::fileList(reply, &f->files)) {
        return fail(SDK_ERR_DEVICE);
    }
    setLastError(SDK_ERR_NONE);
    return lib().addFind(f);
}

int32_t SDK_FindNextFile(int32_t findHandle, SDK_FILEINFO* info) {
    TESSERA_CALL(findHandle, info);
    auto f = lib().find(findHandle);
    if (!f || !info) {
        setLastError(SDK_ERR_BAD_ARGUMENT);
        return -1;
    }
    if (f->next >= f->files.size()) {
        return 0;
    }
    *info = f->files[f->next++];
    return 1;
}

int32_t SDK_FindClose(int32_t findHandle) {
    TESSERA_CALL(findHandle);
    return lib().removeFind(findHandle) ? ok() : fail(SDK_ERR_BAD_ARGUMENT);
}

int32_t SDK_PlayBackByTime(int32_t loginId, int32_t channel, const SDK_TIME* from,
                           const SDK_TIME* to, void* window, fDownLoadPosCallBack posCb,
                           void* posUser, fDataCallBack dataCb, int32_t streamType,
                           void* dataUser) {
    TESSERA_CALL(loginId, channel, timeArg(from), timeArg(to), window, posCb, posUser, dataCb,
                 streamType, dataUser);
    if (!from || !to || !lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = newPlayback(loginId, posCb, posUser, dataCb, dataUser);
    s->from = *from;
    s->to = *to;
    if (!lib().openChannel(*s, window)) {
        return fail(SDK_ERR_NO_DEVICE);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(streamType));
    appendTime(p, *from);
    appendTime(p, *to);
    return openDeviceStream(s, wire::kPlaybackStart, channel, p);
}

int32_t SDK_PlayBackByName(int32_t loginId, const SDK_FILEINFO* file, void* window,
                           fDownLoadPosCallBack posCb, void* posUser, fDataCallBack dataCb,
                           void* dataUser) {
    TESSERA_CALL(loginId, standin::rec(file, sizeof(SDK_FILEINFO)), window, posCb, posUser, dataCb,
                 dataUser);
    if (!file || !lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = newPlayback(loginId, posCb, posUser, dataCb, dataUser);
    s->from = file->startTime;
    s->to = file->endTime;
    if (!lib().openChannel(*s, window)) {
        return fail(SDK_ERR_NO_DEVICE);
    }
    return openDeviceStream(s, wire::kPlaybackByName, static_cast<int32_t>(file->channel),
                            fileArgs(*file));
}

int32_t SDK_StopPlayBack(int32_t playHandle) {
    TESSERA_CALL(playHandle);
    return stopDeviceStream(playHandle, Stream::kPlayback);
}

int32_t SDK_NormalPlayBack(int32_t playHandle) {
    TESSERA_CALL(playHandle);
    return playbackCtrl(playHandle, wire::kOpNormal, 0);
}

int32_t SDK_StepPlayBack(int32_t playHandle, int32_t step) {
    TESSERA_CALL(playHandle, step);
    // Step 1 shows the next frame and stays paused; any other value goes back to normal play.
    return playbackCtrl(playHandle, step == 1 ? wire::kOpStep : wire::kOpNormal, 0);
}

int32_t SDK_PausePlayBack(int32_t playHandle, int32_t pause) {
    TESSERA_CALL(playHandle, pause);
    return playbackCtrl(playHandle, pause ? wire::kOpPause : wire::kOpResume, 0);
}

int32_t SDK_FastPlayBack(int32_t playHandle) {
    TESSERA_CALL(playHandle);
    return playbackCtrl(playHandle, wire::kOpFast, 0);
}

int32_t SDK_SlowPlayBack(int32_t playHandle) {
    TESSERA_CALL(playHandle);
    return playbackCtrl(playHandle, wire::kOpSlow, 0);
}

int32_t SDK_SetPlayPos(int32_t playHandle, int32_t offsetTime, uint32_t offsetByte) {
    TESSERA_CALL(playHandle, offsetTime, offsetByte);
    // The device seeks by seconds; a byte offset is turned into seconds of 1 KiB frames.
    int32_t seconds = offsetTime >= 0 ? offsetTime : static_cast<int32_t>(offsetByte / 5120u);
    return playbackCtrl(playHandle, wire::kOpSeek, seconds);
}

uint32_t SDK_GetPlayedTime(int32_t playHandle) {
    TESSERA_CALL(playHandle);
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kPlayback) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    const int fps = s->feeder ? s->feeder->frameRate() : 25;
    return s->videoFrames / static_cast<uint32_t>(fps);
}

int32_t SDK_GetPlayPos(int32_t playHandle, SDK_TIME* current, SDK_TIME* start, SDK_TIME* end) {
    TESSERA_CALL(playHandle, current, start, end);
    auto s = lib().stream(playHandle);
    if (!s || s->kind != Stream::kPlayback) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    if (!s->haveKey) {
        return fail(SDK_ERR_DEVICE);
    }
    // The picture shown now: the last key frame's date plus the frames since.
    const int fps = s->lastVideo.frameRate > 0 ? s->lastVideo.frameRate : 25;
    if (current) {
        *current =
            replies::calendarTime(static_cast<int64_t>(s->lastVideo.timeStamp) + s->sinceKey / fps);
    }
    if (start) {
        *start = s->from;
    }
    if (end) {
        *end = s->to;
    }
    return ok();
}

int32_t SDK_DownloadByTime(int32_t loginId, int32_t channel, int32_t fileType, const SDK_TIME* from,
                           const SDK_TIME* to, const char* file, fDownLoadPosCallBack cb,
                           void* user) {
    TESSERA_CALL(loginId, channel, fileType, timeArg(from), timeArg(to), file, cb, user);
    if (!from || !to || !file || !lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = newDownload(loginId, file, cb, user);
    if (!s) {
        return 0;
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(fileType));
    appendTime(p, *from);
    appendTime(p, *to);
    return openDeviceStream(s, wire::kDownloadStart, channel, p);
}

int32_t SDK_DownloadByName(int32_t loginId, const SDK_FILEINFO* file, const char* path,
                           fDownLoadPosCallBack cb, void* user) {
    TESSERA_CALL(loginId, standin::rec(file, sizeof(SDK_FILEINFO)), path, cb, user);
    if (!file || !path || !lib().login(loginId)) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    auto s = newDownload(loginId, path, cb, user);
    if (!s) {
        return 0;
    }
    return openDeviceStream(s, wire::kDownloadByName, static_cast<int32_t>(file->channel),
                            fileArgs(*file));
}

int32_t SDK_GetDownloadPos(int32_t downloadHandle, int32_t* total, int32_t* done) {
    TESSERA_CALL(downloadHandle, total, done);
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
    TESSERA_CALL(downloadHandle);
    return stopDeviceStream(downloadHandle, Stream::kDownload);
}

int32_t SDK_SetTalkFormat(int32_t loginId, int32_t type, const SDK_TALKFORMAT* format) {
    TESSERA_CALL(loginId, type, standin::rec(format, sizeof(SDK_TALKFORMAT)));
    if (!format || type < 0 || type > 3) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    std::string p;
    wire::appendU32(p, static_cast<uint32_t>(type));
    for (int32_t v : {format->encodeType, format->bitsPerSample, format->samplesPerSecond}) {
        wire::appendU32(p, static_cast<uint32_t>(v));
    }
    return simpleRequest(loginId, wire::kTalkFormat, 0, p, SDK_DEFAULT_WAIT_MS);
}

int32_t SDK_StartTalk(int32_t loginId, fAudioDataCallBack cb, void* user) {
    TESSERA_CALL(loginId, cb, user);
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
    TESSERA_CALL(talkHandle, standin::rec(data, len > 0 ? static_cast<size_t>(len) : 0), len);
    auto s = lib().stream(talkHandle);
    if (!s || s->kind != Stream::kTalk || !data || len < 0 ||
        static_cast<uint32_t>(len) > wire::kMaxPayload - 4) {
        setLastError(SDK_ERR_BAD_ARGUMENT);
        return -1;
    }
    std::string p;
    wire::appendU32(p, s->deviceStreamId);
    appendBytes(p, data, static_cast<size_t>(len));
    if (!lib().post(s->loginId, wire::kTalkData, 0, p)) {
        setLastError(SDK_ERR_DISCONNECTED);
        return -1;
    }
    lib().talkSent += len;
    return len;
}

int32_t SDK_StopTalk(int32_t talkHandle) {
    TESSERA_CALL(talkHandle);
    return stopDeviceStream(talkHandle, Stream::kTalk);
}

int32_t SDK_StartAudioCapture(void) {
    TESSERA_CALL0();
    return lib().startCapture() ? ok() : fail(SDK_ERR_NO_DEVICE);
}

int32_t SDK_StopAudioCapture(void) {
    TESSERA_CALL0();
    lib().stopCapture();
    return ok();
}

int32_t SDK_AudioDecode(const char* data, int32_t len) {
    TESSERA_CALL(standin::rec(data, len > 0 ? static_cast<size_t>(len) : 0), len);
    if (!data || len < 0) {
        return fail(SDK_ERR_BAD_ARGUMENT);
    }
    lib().audioDecoded += len;
    return ok();
}

}  // extern "C"
