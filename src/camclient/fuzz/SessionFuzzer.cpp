// Feeds arbitrary bytes to the device session stack's parsers, as one of the
// connections would hand them over: the first byte picks the chunk size.
//   SESSION_FUZZ_SNAP   the picture session (headers, heartbeats, pictures)
//                       and the device connection's login-reply framing
//   SESSION_FUZZ_MEDIA  the media session (fragments, private frame stream)
//   SESSION_FUZZ_TALK   talk messages: framing, talk frames, G.711 decoding

#include <cstddef>
#include <cstdint>
#include <vector>

#include "camclient/CAudioCodecG711Dec.h"
#include "camclient/CQELSdkGrowBuffer.h"
#include "camclient/CQELSdkMediaSession.h"
#include "camclient/CQELSdkSnapSession.h"
#include "camclient/QELSdkDvrip.h"
#include "camclient/QELSdkPrivateStream.h"
#include "camclient/QELSdkTalkFrame.h"

using namespace QELSDK;

namespace {

template <class Fn>
void inChunks(const uint8_t* data, size_t size, Fn&& fn) {
    if (size == 0) {
        return;
    }
    const size_t piece = 1 + data[0] % 64;
    for (size_t at = 1; at < size; at += piece) {
        fn(data + at, std::min(piece, size - at));
    }
}

const ORLEX::Net::_SockInfo kNoSocket;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(SESSION_FUZZ_SNAP)
    CQELSdkSnapSession snap(1);
    CQELSdkGrowBuffer device(kMaxDvripMessage * 2);
    inChunks(data, size, [&](const uint8_t* p, size_t n) {
        snap.OnCmdCome(reinterpret_cast<const char*>(p), static_cast<int>(n), kNoSocket);
        if (snap.bufferSize() > snap.curBufferMax() * CQELSdkSnapSession::MAX_BUFFERLENGTH) {
            __builtin_trap();
        }
        device.append(p, n);
        drainMessages(device, kAnyMark, [](const uint8_t* h, const uint8_t*, uint32_t) {
            LoginReply reply;
            parseLoginReply(h, reply);
        });
    });
#elif defined(SESSION_FUZZ_MEDIA)
    CQELSdkMediaSession media;  // stream handle 0: hand-overs reach no stream
    inChunks(data, size, [&](const uint8_t* p, size_t n) {
        media.OnCmdCome(reinterpret_cast<const char*>(p), static_cast<int>(n), kNoSocket);
    });
    struct Sink : CPrivateFrameSink {
        void onVideoFrame(const uint8_t*, uint32_t, int) override {}
        void onAudioFrame(const uint8_t*, uint32_t) override {}
    } sink;
    const std::vector<uint8_t> copy(data, data + size);
    if (parsePrivateFrames(copy.data(), copy.size(), sink) > copy.size()) {
        __builtin_trap();
    }
#elif defined(SESSION_FUZZ_TALK)
    CQELSdkGrowBuffer buf(kMaxDvripMessage * 2);
    CAudioCodecG711Dec alaw(CAudioCodecG711Dec::kAlaw);
    alaw.init();
    std::vector<uint8_t> pcm;
    inChunks(data, size, [&](const uint8_t* p, size_t n) {
        buf.append(p, n);
        drainMessages(buf, kTalkMark, [&](const uint8_t*, const uint8_t* payload, uint32_t len) {
            TalkFrame f;
            if (!parseTalkFrame(payload, len, f)) {
                return;
            }
            makePlaybackFormat(f.codec, f.rateIndex, 1, 16);
            int bytes = 0;
            if (f.lengthMatches &&
                alaw.decode(f.data, static_cast<int>(f.dataLength), pcm, &bytes) == 0 &&
                static_cast<size_t>(bytes) > pcm.size()) {
                __builtin_trap();
            }
        });
    });
#endif
    return 0;
}
