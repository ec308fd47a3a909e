#include "remux/CPacketTS.h"

#include <cstring>

#include "muxcore/TsCrc32.h"
#include "remux/MpegTime.h"

namespace ORLEX {
namespace Media {

namespace {

constexpr int kVideoPesHeader = 19;
constexpr int kAudioPesHeader = 14;
constexpr int kFirstPayload = CPacketTS::kPacketSize - 12;  // header, AF with PCR
constexpr int kNextPayload = CPacketTS::kPacketSize - 6;    // header, AF flags only

void putCrc(unsigned char* p, const unsigned char* from, int count) {
    uint32_t crc = tsCrc32(from, count);
    p[0] = static_cast<unsigned char>(crc >> 24);
    p[1] = static_cast<unsigned char>(crc >> 16);
    p[2] = static_cast<unsigned char>(crc >> 8);
    p[3] = static_cast<unsigned char>(crc);
}

}  // namespace

unsigned char CPacketTS::videoStreamType(int codec) {
    return codec == kVideoH265 ? 0x24 : 0x1B;
}

unsigned char CPacketTS::audioStreamType(int codec) {
    switch (codec) {
        case kAudioG711A:
            return 0x90;
        case kAudioG711U:
            return 0x91;
        case kAudioAac:
            return 0x0F;
        default:
            return 0x06;  // PES private data: no standard type for raw PCM
    }
}

void CPacketTS::updateClock(Stream& s, uint64_t pts) {
    if (s.prevPts == 0) {
        s.prevPts = pts;
        s.clock = pts * 90;
        return;
    }
    // A jump (backwards or over a second) advances by 40 ms only, keeping the
    // clock monotonic for players.
    int32_t d = static_cast<int32_t>(static_cast<uint32_t>(pts - s.prevPts));
    if (d >= 0 && d <= 1000) {
        s.clock += static_cast<uint64_t>(d) * 90;
    } else {
        s.clock += 3600;
    }
    s.prevPts = pts;
}

unsigned char* CPacketTS::putPat(unsigned char* p) {
    static const unsigned char kPat[12] = {0x00, 0x80, 0x0D, 0x00, 0x01, 0x01,
                                           0x00, 0x00, 0x00, 0x01, 0x00, 0x62};
    p[0] = 0x47;
    p[1] = 0x40;
    p[2] = 0x00;
    p[3] = static_cast<unsigned char>(0x10 | (m_psiCc & 0x0F));
    p[4] = 0x00;
    memcpy(p + 5, kPat, sizeof(kPat));
    putCrc(p + 17, p + 5, 12);
    memset(p + 21, 0xFF, kPacketSize - 21);
    return p + kPacketSize;
}

unsigned char* CPacketTS::putPmt(unsigned char* p) {
    // Each stream carries the type of its codec; audio is listed only when it was
    // set up, so that readers do not wait for a stream that never comes.
    bool audio = m_audioCodec != -1;
    unsigned char* s = p + 5;
    int n = 0;
    s[n++] = 0x02;
    s[n++] = 0x80;
    s[n++] = audio ? 0x17 : 0x12;
    s[n++] = 0x00;
    s[n++] = 0x01;
    s[n++] = 0x01;
    s[n++] = 0x00;
    s[n++] = 0x00;
    s[n++] = 0x00;
    s[n++] = kVideoPid;  // PCR_PID
    s[n++] = 0x00;
    s[n++] = 0x00;
    s[n++] = videoStreamType(m_videoCodec);
    s[n++] = 0x00;
    s[n++] = kVideoPid;
    s[n++] = 0x00;
    s[n++] = 0x00;
    if (audio) {
        s[n++] = audioStreamType(m_audioCodec);
        s[n++] = 0x00;
        s[n++] = kAudioPid;
        s[n++] = 0x00;
        s[n++] = 0x00;
    }
    p[0] = 0x47;
    p[1] = 0x40;
    p[2] = static_cast<unsigned char>(kPmtPid);
    p[3] = static_cast<unsigned char>(0x10 | (m_psiCc & 0x0F));
    p[4] = 0x00;
    putCrc(s + n, s, n);
    n += 4;
    memset(s + n, 0xFF, kPacketSize - 5 - n);
    return p + kPacketSize;
}

int64_t CPacketTS::packetBytes(int pesHeader, int length, bool psi) {
    int64_t packets = 0;
    if (length > 0) {
        int64_t rest = int64_t(pesHeader) + length - kFirstPayload;
        packets = 1 + (rest > 0 ? (rest + kNextPayload - 1) / kNextPayload : 0);
    }
    return (packets + (psi ? 2 : 0)) * kPacketSize;
}

unsigned char* CPacketTS::packetise(unsigned char* p, Stream& s, uint16_t pid,
                                    const unsigned char* pes, int pesLength,
                                    const unsigned char* data, int length, bool random) {
    bool first = true;
    int left = length;
    while (left > 0) {
        int r = left + (first ? pesLength : 0);
        int fixed = first ? 12 : 6;
        p[0] = 0x47;
        p[1] = static_cast<unsigned char>((first ? 0x40 : 0x00) | ((pid >> 8) & 0x1F));
        p[2] = static_cast<unsigned char>(pid);
        p[3] = static_cast<unsigned char>(0x30 | (s.cc & 0x0F));
        ++s.cc;
        int afl = fixed + r <= 187 ? 183 - r : fixed - 5;
        p[4] = static_cast<unsigned char>(afl);
        unsigned char* q = p + 6;
        if (first) {
            p[5] = random ? 0x70 : 0x30;
            uint64_t base = s.clock & 0x1FFFFFFFFULL;
            q[0] = static_cast<unsigned char>(base >> 25);
            q[1] = static_cast<unsigned char>(base >> 17);
            q[2] = static_cast<unsigned char>(base >> 9);
            q[3] = static_cast<unsigned char>(base >> 1);
            q[4] = static_cast<unsigned char>((base & 1) << 7);
            q[5] = 0x00;
            q += 6;
        } else {
            p[5] = 0x20;
        }
        unsigned char* payload = p + 5 + afl;
        memset(q, 0xFF, static_cast<size_t>(payload - q));
        if (first) {
            memcpy(payload, pes, pesLength);
            payload += pesLength;
        }
        int take = static_cast<int>(p + kPacketSize - payload);
        memcpy(payload, data, take);
        data += take;
        left -= take;
        p += kPacketSize;
        first = false;
    }
    return p;
}

int CPacketTS::writeVideo(const unsigned char* data, int length, uint64_t pts, int frameType) {
    if (!m_videoBuffer || length < 0 || (length > 0 && data == nullptr)) {
        return -1;
    }
    bool iframe = frameType == 0;
    if (packetBytes(kVideoPesHeader, length, iframe) > kVideoBufferSize) {
        return -1;
    }
    updateClock(m_video, pts);
    unsigned char* p = m_videoBuffer.get();
    if (iframe) {
        p = putPat(p);
        p = putPmt(p);
        ++m_psiCc;
    }
    unsigned char pes[kVideoPesHeader] = {0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x80, 0xC0, 0x0A};
    putPesTime(pes + 9, 0x3, m_video.clock);
    putPesTime(pes + 14, 0x1, m_video.clock);
    p = packetise(p, m_video, kVideoPid, pes, kVideoPesHeader, data, length, iframe);
    m_videoLength = static_cast<int>(p - m_videoBuffer.get());
    return flush(m_videoBuffer.get(), m_videoLength);
}

int CPacketTS::writeAudio(const unsigned char* data, int length, uint64_t pts) {
    if (!m_audioBuffer || length < 0 || (length > 0 && data == nullptr)) {
        return -1;
    }
    if (packetBytes(kAudioPesHeader, length, false) > kAudioBufferSize) {
        return -1;
    }
    updateClock(m_audio, pts);
    unsigned char pes[kAudioPesHeader] = {0x00, 0x00, 0x01, 0xC0, 0x00, 0x00, 0x80, 0x80, 0x05};
    putPesTime(pes + 9, 0x2, m_audio.clock);
    unsigned char* p = packetise(m_audioBuffer.get(), m_audio, kAudioPid, pes, kAudioPesHeader,
                                 data, length, false);
    m_audioLength = static_cast<int>(p - m_audioBuffer.get());
    return flush(m_audioBuffer.get(), m_audioLength);
}

int CPacketTS::flush(const unsigned char* data, int length) {
    if (!m_fileOpen) {
        return 0;
    }
    return writeFile(data, static_cast<size_t>(length)) ? 0 : -1;
}

}  // namespace Media
}  // namespace ORLEX
