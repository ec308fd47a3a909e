#include "camclient/QELSdkTalkFrame.h"

#include "bedrock/ByteOrder.h"

namespace QELSDK {

namespace {
constexpr int kRates[kMaxRateIndex + 1] = {0,     4000,  8000,  11025, 16000,
                                           20000, 22050, 32000, 44100, 48000};
}  // namespace

int talkSampleRate(int rateIndex) {
    if (rateIndex < 0 || rateIndex > kMaxRateIndex) {
        return -1;
    }
    return kRates[rateIndex];
}

bool parseTalkFrame(const uint8_t* payload, size_t length, TalkFrame& out) {
    if (payload == nullptr || length < kTalkFrameHeader) {
        return false;
    }
    const uint32_t code = ORLEX::Bytes::loadBE32(payload);
    if (code != 0x000001A0 && code != 0x000001F0) {
        return false;
    }
    out.codec = payload[4];
    out.rateIndex = payload[5];
    out.data = payload + kTalkFrameHeader;
    out.dataLength = length - kTalkFrameHeader;
    out.lengthMatches = ORLEX::Bytes::loadLE16(payload + 6) == out.dataLength;
    return true;
}

QELWaveFormat makePlaybackFormat(int codec, int rateIndex, int channels, int bits) {
    QELWaveFormat f;
    const bool aac = codec == kTalkCodecAac;
    f.channels = static_cast<uint16_t>(aac ? kAacPlaybackChannels : channels);
    const int rate = aac ? kAacPlaybackRate : talkSampleRate(rateIndex);
    f.samplesPerSec = static_cast<uint32_t>(rate < 0 ? 0 : rate);
    f.bitsPerSample = static_cast<uint16_t>(bits);
    f.avgBytesPerSec = f.channels * f.samplesPerSec * f.bitsPerSample / 8;
    f.blockAlign = static_cast<uint16_t>(f.channels * f.bitsPerSample / 8);
    return f;
}

}  // namespace QELSDK
