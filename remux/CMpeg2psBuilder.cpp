#include "remux/CMpeg2psBuilder.h"

#include <atomic>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "muxcore/TsCrc32.h"
#include "remux/MpegTime.h"

namespace ORLEX {
namespace Media {

namespace {

// Shared by every program-stream writer of the process: each PSM takes the
// current value, then it advances (5 bits).
std::atomic<unsigned> g_psmVersion{0};

constexpr int kPackHeaderSize = 16;
constexpr int kSystemHeaderSize = 18;
constexpr int kPsmSize = 36;
constexpr int kVideoPesOverhead = 22;  // 19 header bytes and up to 3 stuffing bytes

const unsigned char kSystemHeader[kSystemHeaderSize] = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x0C,
                                                        0x80, 0x00, 0x01, 0x04, 0x21, 0x7F,
                                                        0xE0, 0xE0, 0x01, 0xC0, 0xC0, 0x48};

const unsigned char kVideoDescriptor[12] = {0x2A, 0x0A, 0x7F, 0xFF, 0x00, 0x00,
                                            0x07, 0x08, 0x1F, 0xFE, 0x2C, 0x00};

// The first nine bytes of a PES packet: start code, stream id, PES length,
// the two flag bytes and the header data length.
void putPesStart(unsigned char* p, unsigned char streamId, int pesLength, unsigned char flags,
                 unsigned char headerDataLength) {
    p[0] = 0x00;
    p[1] = 0x00;
    p[2] = 0x01;
    p[3] = streamId;
    ORLEX::Bytes::storeBE16(p + 4, static_cast<uint16_t>(pesLength));
    p[6] = 0x8C;
    p[7] = flags;
    p[8] = headerDataLength;
}

}  // namespace

unsigned CMpeg2psBuilder::psmVersion() {
    return g_psmVersion.load() & 0x1F;
}

unsigned char* CMpeg2psBuilder::putPackHeader(unsigned char* p) const {
    p[0] = 0x00;
    p[1] = 0x00;
    p[2] = 0x01;
    p[3] = 0xBA;
    putScr(p + 4, m_clock, m_scrExt);
    uint32_t rate = static_cast<uint32_t>(m_muxRate) & 0x3FFFFF;
    p[10] = static_cast<unsigned char>(rate >> 14);
    p[11] = static_cast<unsigned char>(rate >> 6);
    p[12] = static_cast<unsigned char>(((rate << 2) & 0xFC) | 0x03);
    p[13] = 0xFA;
    p[14] = 0xFF;
    p[15] = 0xFF;
    return p + kPackHeaderSize;
}

unsigned char* CMpeg2psBuilder::putSystemHeader(unsigned char* p) {
    memcpy(p, kSystemHeader, kSystemHeaderSize);
    return p + kSystemHeaderSize;
}

unsigned char* CMpeg2psBuilder::putPsm(unsigned char* p) const {
    unsigned version = g_psmVersion.fetch_add(1) & 0x1F;
    p[0] = 0x00;
    p[1] = 0x00;
    p[2] = 0x01;
    p[3] = 0xBC;
    ORLEX::Bytes::storeBE16(p + 4, kPsmSize - 6);  // program_stream_map_length
    p[6] = static_cast<unsigned char>(0xE0 | version);
    p[7] = 0xFF;
    ORLEX::Bytes::storeBE16(p + 8, 0);    // program_stream_info_length
    ORLEX::Bytes::storeBE16(p + 10, 20);  // elementary_stream_map_length
    p[12] = m_videoCodec == kVideoH265 ? 0x24 : 0x1B;
    p[13] = 0xE0;
    ORLEX::Bytes::storeBE16(p + 14, sizeof(kVideoDescriptor));  // elementary_stream_info_length
    memcpy(p + 16, kVideoDescriptor, sizeof(kVideoDescriptor));
    p[28] = 0x90;
    p[29] = 0xC0;
    ORLEX::Bytes::storeBE16(p + 30, 0);
    ORLEX::Bytes::storeBE32(p + 32, tsCrc32(p, 32));
    return p + kPsmSize;
}

int CMpeg2psBuilder::writeVideo(const unsigned char* data, int length, uint64_t pts,
                                int frameType) {
    if (!m_videoBuffer || length < 0 || (length > 0 && data == nullptr)) {
        return -1;
    }
    // The whole pack must fit the buffer; a larger frame is refused rather than cut.
    int64_t chunks = (int64_t(length) + kMaxVideoChunk - 1) / kMaxVideoChunk;
    int64_t need = kPackHeaderSize + kSystemHeaderSize + kPsmSize + int64_t(length) +
                   chunks * kVideoPesOverhead;
    if (need > kVideoBufferSize) {
        return -1;
    }
    m_clock = pts * 90;
    unsigned char* p = putPackHeader(m_videoBuffer.get());
    if (frameType == 0) {
        p = putSystemHeader(p);
        p = putPsm(p);
    }
    int left = length;
    const unsigned char* src = data;
    while (left > 0) {
        int chunk = left < kMaxVideoChunk ? left : kMaxVideoChunk;
        int stuffing = (4 - (19 + chunk) % 4) % 4;
        int pesLength = chunk + 13 + stuffing;
        putPesStart(p, 0xE0, pesLength, 0xC0, static_cast<unsigned char>(10 + stuffing));
        putPesTime(p + 9, 0x3, m_clock);
        putPesTime(p + 14, 0x1, m_clock);
        p += 19;
        memset(p, 0xFF, stuffing);
        p += stuffing;
        memcpy(p, src, chunk);
        p += chunk;
        src += chunk;
        left -= chunk;
    }
    m_videoLength = static_cast<int>(p - m_videoBuffer.get());
    return flush();
}

int CMpeg2psBuilder::writeAudio(const unsigned char* data, int length, uint64_t pts) {
    if (!m_videoBuffer || length < 0 || length > kMaxAudioFrame ||
        (length > 0 && data == nullptr)) {
        return -1;
    }
    m_clock = pts * 90;
    unsigned char* p = putPackHeader(m_videoBuffer.get());
    if (length > 0) {
        int pesLength = length + 8;
        putPesStart(p, 0xC0, pesLength, 0x80, 0x05);
        putPesTime(p + 9, 0x2, m_clock);
        p += 14;
        memcpy(p, data, length);
        p += length;
    }
    m_videoLength = static_cast<int>(p - m_videoBuffer.get());
    return flush();
}

int CMpeg2psBuilder::flush() {
    if (!m_fileOpen) {
        return 0;
    }
    bool ok = writeFile(m_videoBuffer.get(), static_cast<size_t>(m_videoLength));
    m_videoLength = 0;
    return ok ? 0 : -1;
}

int CMpeg2psBuilder::getFrame(unsigned char** data, int* length) {
    if (data == nullptr || length == nullptr || !m_videoBuffer || m_videoLength == 0) {
        return -1;
    }
    *data = m_videoBuffer.get();
    *length = m_videoLength;
    m_videoLength = 0;
    return 0;
}

}  // namespace Media
}  // namespace ORLEX
