#include "platform/qxplayer/FrameFeeder.h"

#include <algorithm>

#include "framesplit/Framesplit.h"
#include "playcore/CPlayChannel.h"

namespace qxplayer {

namespace {

// framesplit's codec codes.
playcore::VideoCodec videoCodecOf(int encode) {
    switch (encode) {
        case 2:
            return playcore::VideoCodec::H264;
        case 40:
            return playcore::VideoCodec::H265;
        default:
            return playcore::VideoCodec::Unknown;  // the channel reads it from the stream
    }
}

}  // namespace

FrameFeeder::FrameFeeder() : m_split(YTSP_Init()) {}

FrameFeeder::~FrameFeeder() {
    YTSP_Free(m_split);
}

void FrameFeeder::reset() {
    YTSP_Free(m_split);
    m_split = YTSP_Init();
    m_keyTs = 0;
    m_sinceKey = 0;
}

void FrameFeeder::split(const uint8_t* data, size_t length,
                        const std::function<void(const DH_FRAME_INFO&)>& onFrame) {
    if (!m_split || !data) {
        return;
    }
    while (length > 0) {
        const auto piece = static_cast<int32_t>(std::min<size_t>(length, 1u << 20));
        YTSP_InputData(m_split, data, piece);
        while (DH_FRAME_INFO* f = YTSP_GetNextFrame(m_split)) {
            onFrame(*f);
        }
        data += piece;
        length -= static_cast<size_t>(piece);
    }
}

bool FrameFeeder::push(CPlayChannel& channel, const DH_FRAME_INFO& f, int waitMs) {
    if (f.dataLength == 0 || !f.data) {
        return false;
    }
    if (f.type == 1) {
        const bool key = f.subType == 0;
        if (key) {
            if (f.frameRate > 0 && f.frameRate <= 60) {
                m_fps = f.frameRate;
            }
            m_keyTs = static_cast<uint64_t>(static_cast<uint32_t>(f.timeStamp)) * 90000;
            m_sinceKey = 0;
        } else {
            ++m_sinceKey;
        }
        m_lastTs =
            m_keyTs + static_cast<uint64_t>(m_sinceKey) * 90000 / static_cast<uint64_t>(m_fps);
        return channel.pushVideo(f.data, f.dataLength, m_lastTs, key, videoCodecOf(f.encode),
                                 waitMs);
    }
    if (f.type == 2) {
        if (f.encode != m_audioCodec || f.samplesPerSecond != m_audioRate ||
            f.channels != m_audioChannels) {
            m_audioCodec = f.encode;
            m_audioRate = f.samplesPerSecond;
            m_audioChannels = f.channels;
            channel.setAudioFormat(playcore::audioCodecOfDeviceCode(f.encode), f.samplesPerSecond,
                                   f.channels > 0 ? f.channels : 1);
        }
        return channel.pushAudioFrame(f.data, f.dataLength);
    }
    return false;
}

}  // namespace qxplayer
