#include "remux/CAviFile.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>

#include "bedrock/ByteOrder.h"
#include "muxcore/CH264ParserHelper.h"
#include "muxcore/CHevcParserHelper.h"
#include "remux/HevcVpsTiming.h"

namespace ORLEX {
namespace Media {

namespace {

constexpr FourCC kVideoChunk("00dc");  // stream digits patched in
constexpr FourCC kAudioChunk("00wb");
constexpr uint32_t kAudioSuggestedBuffer = 10240;
constexpr int kMaxNameLength = 63;

FourCC chunkId(FourCC base, int stream) {
    base.c[0] = static_cast<char>('0' + (stream / 10) % 10);
    base.c[1] = static_cast<char>('0' + stream % 10);
    return base;
}

uint64_t gcd(uint64_t a, uint64_t b) {
    while (b != 0) {
        uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// rate/scale reduced to 32-bit fields; false for rates outside 1..1000 fps.
bool makeRate(uint64_t rate, uint64_t scale, uint32_t& outRate, uint32_t& outScale) {
    if (rate == 0 || scale == 0 || rate < scale || rate > scale * 1000) {
        return false;
    }
    uint64_t g = gcd(rate, scale);
    rate /= g;
    scale /= g;
    while (rate > 0xFFFFFFFFu || scale > 0xFFFFFFFFu) {
        rate >>= 1;
        scale >>= 1;
    }
    if (rate == 0 || scale == 0) {
        return false;
    }
    outRate = static_cast<uint32_t>(rate);
    outScale = static_cast<uint32_t>(scale);
    return true;
}

// Type of the first slice unit of an Annex B frame, -1 when there is none. Only
// the bytes up to that unit's header are looked at.
int firstVclType(const unsigned char* data, int length, int codec) {
    const unsigned char* p = data;
    const unsigned char* end = data + length;
    while (end - p >= 4) {
        const void* z = memchr(p, 0, static_cast<size_t>(end - p - 3));
        if (z == nullptr) {
            return -1;
        }
        p = static_cast<const unsigned char*>(z);
        if (p[1] == 0 && p[2] == 1) {
            unsigned char h = p[3];
            if (codec == kVideoH265) {
                int t = CHevcParserHelper::readNalType(h);
                if (CHevcParserHelper::isVCLNal(t)) {
                    return t;
                }
            } else {
                int t = CH264ParserHelper::readNalType(h);
                if (CH264ParserHelper::isVCLNal(t)) {
                    return t;
                }
            }
            p += 3;
        } else {
            ++p;
        }
    }
    return -1;
}

// The size a player shows, from the sizes an SPS codes: the coded picture less
// its cropping (conformance window), counted in units of the chroma format;
// for H.264 a frame of two fields (frame_mbs_only_flag 0) is twice the height
// of the map units. A window that leaves nothing gives the coded size.
struct PictureSize {
    int width;
    int height;
};

PictureSize croppedSize(int width, int height, int chromaFormat, bool separatePlanes, unsigned left,
                        unsigned right, unsigned top, unsigned bottom, int fieldFactor) {
    int unitX = 1;
    int unitY = 1;
    if (chromaFormat != 0 && !separatePlanes) {
        unitX = chromaFormat == 3 ? 1 : 2;
        unitY = chromaFormat == 1 ? 2 : 1;
    }
    unitY *= fieldFactor;
    const int64_t w = int64_t(width) - int64_t(unitX) * (int64_t(left) + right);
    const int64_t h = int64_t(height) * fieldFactor - int64_t(unitY) * (int64_t(top) + bottom);
    if (w < 1 || h < 1) {
        return {width, height * fieldFactor};
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

PictureSize h264PictureSize(const CH264ParserHelper::SpsFacts& f) {
    return croppedSize(f.width, f.height, f.chroma_format_idc, f.separate_colour_plane_flag,
                       f.frame_crop_left_offset, f.frame_crop_right_offset, f.frame_crop_top_offset,
                       f.frame_crop_bottom_offset, f.frame_mbs_only_flag ? 1 : 2);
}

PictureSize h265PictureSize(const T_SPSInfo& s) {
    return croppedSize(s.width, s.height, s.chroma_format_idc, s.separate_colour_plane_flag != 0,
                       s.conf_win_left_offset, s.conf_win_right_offset, s.conf_win_top_offset,
                       s.conf_win_bottom_offset, 1);
}

// Removes emulation prevention from one unit's payload into out.
bool unescape(const unsigned char* data, int length, std::vector<unsigned char>& out) {
    out.resize(static_cast<size_t>(length));
    int end = length;
    int size = length;
    int n = CH264ParserHelper::nal_to_rbsp(0, data, &end, out.data(), &size);
    if (n <= 0) {
        return false;
    }
    out.resize(static_cast<size_t>(n));
    return true;
}

}  // namespace

CAviFile::CAviFile(uint32_t maxFileSize) : m_maxFileSize(maxFileSize) {}

CAviFile::~CAviFile() {
    CAviFile::close();
}

int CAviFile::open(const char* path) {
    if (m_fileOpen) {
        return 0;
    }
    if (CISource::open(path) != 0) {
        return -1;
    }
    m_path = path;
    // Room for the headers that close() writes, then the movi list header.
    std::vector<unsigned char> head(kMoviOffset, 0);
    RiffWriter w(head);
    w.beginList("movi");
    if (!writeFile(head.data(), head.size())) {
        fclose(m_file);
        m_file = nullptr;
        m_fileOpen = false;
        return -1;
    }
    m_moviEnd = kMoviOffset + 12;
    return 0;
}

bool CAviFile::readH264(const unsigned char* data, int length) {
    // The frame is examined when it carries an SPS, wherever it lies (an access
    // unit delimiter may come first).
    _NaluUnit unit;
    const unsigned char* p = data;
    const unsigned char* end = data + length;
    const unsigned char* sps = nullptr;
    int spsLength = 0;
    while (p < end && CH264ParserHelper::ReadOneNaluFromBuf(p, static_cast<int>(end - p), unit)) {
        if (unit.type == 7) {
            sps = unit.data;
            spsLength = unit.length;
            break;
        }
        if (CH264ParserHelper::isVCLNal(unit.type)) {
            break;
        }
        p = unit.data + unit.length;
    }
    if (sps == nullptr) {
        return false;
    }
    T_H264PicParserType pic;
    CH264ParserHelper::ParseNalBlock(data, length, pic);
    if (pic.width < 1 || pic.height < 1) {
        std::cout << "with :" << pic.width << "heigt :" << pic.height << std::endl;
        return false;
    }
    m_width = pic.width;
    m_height = pic.height;
    CH264ParserHelper::SpsFacts facts;
    if (spsLength > 1 && CH264ParserHelper::readSps(sps + 1, spsLength - 1, facts) == 0) {
        const PictureSize shown = h264PictureSize(facts);
        m_width = shown.width;
        m_height = shown.height;
        if (facts.timing) {
            // A frame lasts two ticks of the SPS clock.
            makeRate(facts.time_scale, 2ull * facts.num_units_in_tick, m_streamRate.rate,
                     m_streamRate.scale);
        }
    }
    return true;
}

bool CAviFile::readH265(const unsigned char* data, int length) {
    _NaluUnit unit;
    const unsigned char* p = data;
    const unsigned char* end = data + length;
    std::vector<unsigned char> rbsp;
    while (p < end && CHevcParserHelper::ReadOneNaluFromBuf(p, static_cast<int>(end - p), unit)) {
        const unsigned char* next = unit.data + unit.length;
        if (unit.type == 32 && unit.length > 0 && unescape(unit.data, unit.length, rbsp)) {
            uint32_t tick = 0;
            uint32_t scale = 0;
            if (readHevcVpsTiming(rbsp.data(), static_cast<int>(rbsp.size()), tick, scale)) {
                makeRate(scale, tick, m_streamRate.rate, m_streamRate.scale);
            }
        }
        if (unit.type == 33 && unit.length > 0) {
            T_SPSInfo info;
            if (!unescape(unit.data, unit.length, rbsp) ||
                CHevcParserHelper::hevc_parse_sps(rbsp.data(), static_cast<int>(rbsp.size()),
                                                  info) != 0 ||
                info.width < 1 || info.height < 1) {
                return false;
            }
            const PictureSize shown = h265PictureSize(info);
            m_width = shown.width;
            m_height = shown.height;
            return true;
        }
        if (next <= p) {
            break;
        }
        p = next;
    }
    return false;
}

bool CAviFile::makeVideoStream(const unsigned char* data, int length) {
    bool found = false;
    if (m_videoCodec == kVideoH264) {
        found = readH264(data, length);
    } else if (m_videoCodec == kVideoH265) {
        found = readH265(data, length);
    }
    if (!found || !m_fileOpen) {
        return false;
    }
    m_videoFormat.width = m_width;
    m_videoFormat.height = m_height;
    m_videoFormat.compression = m_videoCodec == kVideoH265 ? FourCC("HEVC") : FourCC("H264");
    m_videoStream = m_streamCount++;
    m_videoReady = true;
    return true;
}

bool CAviFile::isKeyFrame(const unsigned char* data, int length, int frameType) const {
    int t = firstVclType(data, length, m_videoCodec);
    if (t < 0) {
        return frameType == 0;
    }
    if (m_videoCodec == kVideoH265) {
        return t >= 16 && t <= 23;  // IRAP pictures
    }
    return t == 5;
}

int CAviFile::writeVideo(const unsigned char* data, int length, uint64_t pts, int frameType) {
    if (data == nullptr || length <= 0) {
        return -1;
    }
    if (!m_videoReady && !makeVideoStream(data, length)) {
        return -1;
    }
    if (!m_fileOpen) {
        return -1;
    }
    bool key = isKeyFrame(data, length, frameType);
    if (writeChunk(chunkId(kVideoChunk, m_videoStream), data, length, key) != 0) {
        return -1;
    }
    if (m_videoFrames == 0) {
        m_firstPts = pts;
    }
    m_lastPts = pts;
    ++m_videoFrames;
    if (static_cast<uint32_t>(length) > m_maxVideoChunk) {
        m_maxVideoChunk = static_cast<uint32_t>(length);
    }
    return 0;
}

bool CAviFile::makeAudioStream() {
    if (m_audioCodec == -1 || m_sampleRate <= 0 || m_channels <= 0 || m_channels > 255) {
        return false;
    }
    WaveFormatEx f;
    f.channels = static_cast<uint16_t>(m_channels);
    f.samplesPerSec = static_cast<uint32_t>(m_sampleRate);
    switch (m_audioCodec) {
        case kAudioG711A:
        case kAudioG711U:
            // One coded byte per sample, whatever bit depth the decoder yields.
            f.formatTag = m_audioCodec == kAudioG711A ? WaveFormatEx::kALaw : WaveFormatEx::kMuLaw;
            f.bitsPerSample = 8;
            f.blockAlign = f.channels;
            f.avgBytesPerSec = f.samplesPerSec * f.channels;
            break;
        case kAudioAac:
            f.formatTag = WaveFormatEx::kAac;
            f.blockAlign = 1024;  // one frame of 1024 samples per chunk
            break;
        default:
            if (m_bitsPerSample <= 0 || m_bitsPerSample % 8 != 0 || m_bitsPerSample > 32) {
                return false;
            }
            f.formatTag = WaveFormatEx::kPcm;
            f.bitsPerSample = static_cast<uint16_t>(m_bitsPerSample);
            f.blockAlign = static_cast<uint16_t>(m_bitsPerSample * m_channels / 8);
            f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
            break;
    }
    m_audioFormat = f;
    m_audioStream = m_streamCount++;
    return true;
}

int CAviFile::writeAudio(const unsigned char* data, int length, uint64_t /*pts*/) {
    if (!m_fileOpen || data == nullptr || length <= 0) {
        return -1;
    }
    if (m_audioStream < 0 && !makeAudioStream()) {
        return -1;
    }
    if (writeChunk(chunkId(kAudioChunk, m_audioStream), data, length, true) != 0) {
        return -1;
    }
    ++m_audioFrames;
    m_audioBytes += static_cast<uint64_t>(length);
    if (static_cast<uint32_t>(length) > m_maxAudioChunk) {
        m_maxAudioChunk = static_cast<uint32_t>(length);
    }
    return 0;
}

int CAviFile::writeChunk(FourCC ckid, const unsigned char* data, int length, bool key) {
    if (m_writeFailed) {
        return -1;
    }
    uint64_t padded = (static_cast<uint64_t>(length) + 1) & ~1ull;
    // The file must still hold this chunk, the index with its entry and idx1's header.
    uint64_t after = m_moviEnd + 8 + padded;
    uint64_t total = after + 8 + (m_index.size() + 1) * AviIndexEntry::kSize;
    if (total > m_maxFileSize) {
        return -1;
    }
    unsigned char head[8];
    std::memcpy(head, ckid.c, 4);
    ORLEX::Bytes::storeLE32(head + 4, static_cast<uint32_t>(length));
    static const unsigned char kPad = 0;
    if (!writeFile(head, 8) || !writeFile(data, static_cast<size_t>(length)) ||
        (padded != static_cast<uint64_t>(length) && !writeFile(&kPad, 1))) {
        // A partial chunk would break every later offset: stop writing frames.
        m_writeFailed = true;
        return -1;
    }
    AviIndexEntry e;
    e.ckid = ckid;
    e.flags = key ? AviIndexEntry::kKeyFrame : 0;
    e.offset = static_cast<uint32_t>(m_moviEnd - (kMoviOffset + 8));
    e.size = static_cast<uint32_t>(length);
    m_index.push_back(e);
    m_moviEnd = after;
    return 0;
}

CAviFile::Rate CAviFile::videoRate() const {
    Rate r;
    if (m_streamRate.rate != 0) {
        return m_streamRate;
    }
    if (m_videoValue > 0 && m_videoValue <= 1000) {
        r.rate = static_cast<uint32_t>(m_videoValue);
        r.scale = 1;
        return r;
    }
    // Neither the stream nor the caller tells: the average spacing of the pts.
    if (m_videoFrames > 1 && m_lastPts > m_firstPts &&
        makeRate(uint64_t(m_videoFrames - 1) * 1000, m_lastPts - m_firstPts, r.rate, r.scale)) {
        return r;
    }
    r.rate = 30;
    r.scale = 1;
    return r;
}

std::vector<unsigned char> CAviFile::buildHeaders() const {
    std::vector<unsigned char> out;
    out.reserve(kMoviOffset);
    RiffWriter w(out);
    Rate rate = videoRate();
    w.tag("RIFF");
    w.u32(0);  // the file size, patched by finish()
    w.tag("AVI ");
    size_t hdrl = w.beginList("hdrl");

    MainAviHeader avih;
    avih.microSecPerFrame =
        static_cast<uint32_t>(uint64_t(1000000) * rate.scale / (rate.rate ? rate.rate : 1));
    avih.flags = MainAviHeader::kHasIndex | MainAviHeader::kIsInterleaved;
    avih.totalFrames = static_cast<uint32_t>(m_videoFrames);
    avih.streams = static_cast<uint32_t>(m_streamCount);
    avih.suggestedBufferSize = std::max(m_maxVideoChunk, m_maxAudioChunk) + 8;
    avih.width = m_videoReady ? static_cast<uint32_t>(m_videoFormat.width) : 0;
    avih.height = m_videoReady ? static_cast<uint32_t>(m_videoFormat.height) : 0;
    size_t chunk = w.beginChunk("avih");
    avih.put(w);
    w.endChunk(chunk);

    for (int s = 0; s < m_streamCount; ++s) {
        size_t strl = w.beginList("strl");
        AviStreamHeader strh;
        if (s == m_videoStream) {
            strh.fccType = "vids";
            strh.scale = rate.scale;
            strh.rate = rate.rate;
            strh.length = static_cast<uint32_t>(m_videoFrames);
            strh.suggestedBufferSize = m_maxVideoChunk;
            chunk = w.beginChunk("strh");
            strh.put(w);
            w.endChunk(chunk);
            chunk = w.beginChunk("strf");
            m_videoFormat.put(w);
            w.endChunk(chunk);
            std::string name = m_path.substr(0, kMaxNameLength);
            chunk = w.beginChunk("strn");
            w.bytes(name.c_str(), name.size() + 1);
            w.endChunk(chunk);
        } else {
            const WaveFormatEx& f = m_audioFormat;
            strh.fccType = "auds";
            strh.suggestedBufferSize = std::max(kAudioSuggestedBuffer, m_maxAudioChunk);
            if (f.formatTag == WaveFormatEx::kAac) {
                // Variable-size chunks: one chunk per frame of 1024 samples.
                strh.scale = 1024;
                strh.rate = f.samplesPerSec;
                strh.length = static_cast<uint32_t>(m_audioFrames);
            } else {
                strh.scale = f.blockAlign;
                strh.rate = f.avgBytesPerSec;
                strh.sampleSize = f.blockAlign;
                strh.length = static_cast<uint32_t>(m_audioBytes / f.blockAlign);
            }
            chunk = w.beginChunk("strh");
            strh.put(w);
            w.endChunk(chunk);
            chunk = w.beginChunk("strf");
            f.put(w);
            w.endChunk(chunk);
        }
        w.endChunk(strl);
    }
    w.endChunk(hdrl);
    // Filler up to the movi list that open() placed at kMoviOffset.
    size_t junk = w.beginChunk("JUNK");
    out.resize(kMoviOffset, 0);
    w.endChunk(junk);
    return out;
}

void CAviFile::finish() {
    if (m_file == nullptr) {
        return;
    }
    // idx1 after the movi list, then the headers over the room kept at the start.
    std::vector<unsigned char> idx;
    idx.reserve(8 + m_index.size() * AviIndexEntry::kSize);
    RiffWriter w(idx);
    size_t chunk = w.beginChunk("idx1");
    for (const AviIndexEntry& e : m_index) {
        e.put(w);
    }
    w.endChunk(chunk);
    std::vector<unsigned char> head = buildHeaders();
    RiffWriter h(head);
    uint64_t fileSize = m_moviEnd + idx.size();
    h.patch32(4, static_cast<uint32_t>(fileSize - 8));
    if (fseek(m_file, static_cast<long>(m_moviEnd), SEEK_SET) == 0) {
        writeFile(idx.data(), idx.size());
    }
    // The movi list's size: everything written behind its header.
    size_t movi = h.beginList("movi");
    h.patch32(movi + 4, static_cast<uint32_t>(m_moviEnd - kMoviOffset - 8));
    if (fseek(m_file, 0, SEEK_SET) == 0) {
        writeFile(head.data(), head.size());
    }
}

void CAviFile::close() {
    finish();
    m_index.clear();
    m_index.shrink_to_fit();
    m_videoReady = false;
    CISource::close();
}

}  // namespace Media
}  // namespace ORLEX
