#pragma once

// One audio frame of the talk connection (the payload of a 0x1D message):
//
//   0  4  start code 00 00 01 A0 or 00 00 01 F0
//   4  1  codec: 14 or 17 G.711 A-law, 20 AAC, other values raw 16-bit PCM
//   5  1  sample-rate index (0..9)
//   6  2  audio data length (LE), equal to the payload length - 12
//   8  4  not used
//   12    audio data
//
// and the playback format built from it. Pure functions; any thread.

#include <cstddef>
#include <cstdint>

#include "camclient/CamclientExport.h"

namespace QELSDK {

constexpr size_t kTalkFrameHeader = 12;
constexpr int kTalkCodecAlaw = 14;
constexpr int kTalkCodecAlaw2 = 17;
constexpr int kTalkCodecAac = 20;
constexpr int kAacPlaybackRate = 32000;
constexpr int kAacPlaybackChannels = 2;
constexpr int kMaxRateIndex = 9;

// Hz of a sample-rate index (0 4000 8000 11025 16000 20000 22050 32000 44100
// 48000); -1 above 9.
CAMCLIENT_API int talkSampleRate(int rateIndex);

struct TalkFrame {
    int codec = 0;
    int rateIndex = 0;
    const uint8_t* data = nullptr;  // inside the parsed payload
    size_t dataLength = 0;          // payload length - 12
    bool lengthMatches = false;     // the length field equals dataLength
};
// False for payloads shorter than the header or with another start code.
CAMCLIENT_API bool parseTalkFrame(const uint8_t* payload, size_t length, TalkFrame& out);

// The playback format (the layout of the Windows wave format record).
struct QELWaveFormat {
    uint16_t formatTag = 1;  // PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t cbSize = 18;
};
// Channels 2 and 32000 Hz for AAC, else the held channels and the table rate.
CAMCLIENT_API QELWaveFormat makePlaybackFormat(int codec, int rateIndex, int channels, int bits);

}  // namespace QELSDK
