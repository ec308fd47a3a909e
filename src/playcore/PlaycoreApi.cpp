#include "playcore/PlaycoreApi.h"

#include <cstdint>
#include <string>

#include "playcore/CPlayManager.h"
#include "playcore/PlaycoreLog.h"

int initAudioDecode(int handle, unsigned int format) {
    int result = -1;
    CPlayManager::instance().withChannel(handle,
                                         [&](CPlayChannel& c) { result = c.initAudio(format); });
    return result;
}

void pushAudioData(int handle, const void* data, int length) {
    CPlayManager::instance().withChannel(handle,
                                         [&](CPlayChannel& c) { c.pushAudio(data, length); });
}

void pushFrameData(int handle, const void* data, int length, unsigned int timeStamp, int kind) {
    // The 32-bit stamp is the low half of the 64-bit presentation time.
    uint64_t ts = timeStamp;
    CPlayManager::instance().withChannel(
        handle, [&](CPlayChannel& c) { c.pushFrame(data, length, ts, kind); });
}

void closeStream(int handle) {
    playcore::logLine("closeStream handle " + std::to_string(handle));
    CPlayManager::instance().close(handle);
}
