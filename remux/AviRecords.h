#pragma once

#include <cstdint>
#include <vector>

#include "bedrock/ByteOrder.h"

namespace ORLEX {
namespace Media {

// The RIFF AVI records the AVI writer emits. Each is written field by field in
// little-endian order by its put(), so host layout never reaches the file.

// A four-character code as it lies in the file.
struct FourCC {
    char c[4] = {0, 0, 0, 0};
    FourCC() = default;
    // From a four-letter literal: FourCC("RIFF").
    constexpr FourCC(const char (&s)[5]) : c{s[0], s[1], s[2], s[3]} {}
};

// Appends little-endian values and RIFF chunks to a byte vector. A chunk is
// begun with its tag and a size left open, and ended by back-patching the
// size (and the pad byte of an odd size).
class RiffWriter {
public:
    explicit RiffWriter(std::vector<unsigned char>& out) : m_out(out) {}
    void u8(uint8_t v) { m_out.push_back(v); }
    void u16(uint16_t v) { ORLEX::Bytes::storeLE16(grow(2), v); }
    void u32(uint32_t v) { ORLEX::Bytes::storeLE32(grow(4), v); }
    void tag(const FourCC& t) { bytes(t.c, 4); }
    void bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    size_t size() const { return m_out.size(); }
    // Tag and an open size; returns the chunk's offset for endChunk.
    size_t beginChunk(const FourCC& t) {
        size_t at = size();
        tag(t);
        u32(0);
        return at;
    }
    // A LIST chunk of the given list type.
    size_t beginList(const FourCC& type) {
        size_t at = beginChunk("LIST");
        tag(type);
        return at;
    }
    // Patches the size of the chunk begun at offset (the bytes behind its 8-byte
    // header) and pads it to an even length.
    void endChunk(size_t offset) {
        const size_t length = size() - offset - 8;
        patch32(offset + 4, static_cast<uint32_t>(length));
        if (length & 1) {
            u8(0);
        }
    }
    // Overwrites a u32 written earlier at offset.
    void patch32(size_t offset, uint32_t v) { ORLEX::Bytes::storeLE32(&m_out[offset], v); }

private:
    unsigned char* grow(size_t n) {
        m_out.resize(m_out.size() + n);
        return &m_out[m_out.size() - n];
    }
    std::vector<unsigned char>& m_out;
};

// 'avih' MainAVIHeader.
struct MainAviHeader {
    static constexpr uint32_t kSize = 56;
    static constexpr uint32_t kHasIndex = 0x10;
    static constexpr uint32_t kIsInterleaved = 0x100;
    uint32_t microSecPerFrame = 0;
    uint32_t maxBytesPerSec = 0;
    uint32_t paddingGranularity = 0;
    uint32_t flags = 0;
    uint32_t totalFrames = 0;
    uint32_t initialFrames = 0;
    uint32_t streams = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    void put(RiffWriter& w) const {
        w.u32(microSecPerFrame);
        w.u32(maxBytesPerSec);
        w.u32(paddingGranularity);
        w.u32(flags);
        w.u32(totalFrames);
        w.u32(initialFrames);
        w.u32(streams);
        w.u32(suggestedBufferSize);
        w.u32(width);
        w.u32(height);
        for (int i = 0; i < 4; ++i) {
            w.u32(0);  // dwReserved
        }
    }
};

// 'strh' AVISTREAMHEADER (rcFrame left 0).
struct AviStreamHeader {
    static constexpr uint32_t kSize = 56;
    FourCC fccType;
    FourCC fccHandler;
    uint32_t flags = 0;
    uint16_t priority = 0;
    uint16_t language = 0;
    uint32_t initialFrames = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t quality = 0;
    uint32_t sampleSize = 0;
    void put(RiffWriter& w) const {
        w.tag(fccType);
        w.tag(fccHandler);
        w.u32(flags);
        w.u16(priority);
        w.u16(language);
        w.u32(initialFrames);
        w.u32(scale);
        w.u32(rate);
        w.u32(start);
        w.u32(length);
        w.u32(suggestedBufferSize);
        w.u32(quality);
        w.u32(sampleSize);
        for (int i = 0; i < 4; ++i) {
            w.u16(0);  // rcFrame
        }
    }
};

// 'strf' of a video stream: BITMAPINFOHEADER.
struct BitmapInfoHeader {
    static constexpr uint32_t kSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    FourCC compression;
    void put(RiffWriter& w) const {
        w.u32(kSize);
        w.u32(uint32_t(width));
        w.u32(uint32_t(height));
        w.u16(planes);
        w.u16(bitCount);
        w.tag(compression);
        for (int i = 0; i < 5; ++i) {
            w.u32(0);  // biSizeImage, pels per metre, colours used and important
        }
    }
};

// 'strf' of an audio stream: WAVEFORMATEX without extra bytes. The bits per
// sample field is what tells readers 16-bit PCM from 8-bit PCM.
struct WaveFormatEx {
    static constexpr uint32_t kSize = 18;
    static constexpr uint16_t kPcm = 0x0001;
    static constexpr uint16_t kALaw = 0x0006;
    static constexpr uint16_t kMuLaw = 0x0007;
    static constexpr uint16_t kAac = 0x00FF;
    uint16_t formatTag = kPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    void put(RiffWriter& w) const {
        w.u16(formatTag);
        w.u16(channels);
        w.u32(samplesPerSec);
        w.u32(avgBytesPerSec);
        w.u16(blockAlign);
        w.u16(bitsPerSample);
        w.u16(0);  // cbSize
    }
};

// One 'idx1' entry; offset counts from the 'movi' fourcc.
struct AviIndexEntry {
    static constexpr uint32_t kSize = 16;
    static constexpr uint32_t kKeyFrame = 0x10;
    FourCC ckid;
    uint32_t flags = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    void put(RiffWriter& w) const {
        w.tag(ckid);
        w.u32(flags);
        w.u32(offset);
        w.u32(size);
    }
};

}  // namespace Media
}  // namespace ORLEX
