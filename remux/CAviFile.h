#pragma once

#include <string>
#include <vector>

#include "remux/AviRecords.h"
#include "remux/CISource.h"

namespace ORLEX {
namespace Media {

// Writer of kind 3: a RIFF AVI file (hdrl, movi with one chunk per frame,
// idx1). The movi chunks are written as frames come; the headers and the
// index are written by close(), when the streams' lengths are known. Video is
// refused until a sequence parameter set gives the picture size (the size a
// player shows: cropping and the conformance window applied, both fields of an
// interlaced H.264 frame counted); the audio stream is made by the first audio
// frame, so no stream is ever empty. The header's frame rate comes from the
// stream's timing, else the caller's value, else the pts spacing, else 30.
class CAviFile : public CISource {
public:
    // Largest file the writer makes; frames that would pass it are refused.
    static constexpr uint32_t kMaxFileSize = 0x7FFFFFFF;
    // Offset of the 'movi' list: room for the headers, padded with JUNK.
    static constexpr uint32_t kMoviOffset = 1024;

    explicit CAviFile(uint32_t maxFileSize = kMaxFileSize);
    // Finishes the file (as close).
    ~CAviFile() override;

    // Keeps path and creates the file with room for the headers. A second call
    // keeps the first file; 0 or -1.
    int open(const char* path) override;
    // Finishes the file (headers, index), closes it and frees the buffers.
    void close() override;
    // One Annex B frame (pts in ms, used only for the frame rate when the stream
    // and the caller give none). -1 before the first SPS, without file, for codecs
    // other than 0 and 3, past the size limit or on a write error.
    int writeVideo(const unsigned char* data, int length, uint64_t pts, int frameType) override;
    // One audio frame as one chunk. -1 without file, without usable audio
    // settings, past the size limit or on a write error.
    int writeAudio(const unsigned char* data, int length, uint64_t pts) override;

    int videoFrames() const { return m_videoFrames; }

private:
    struct Rate {
        uint32_t rate = 0;
        uint32_t scale = 0;
    };

    bool makeVideoStream(const unsigned char* data, int length);
    bool readH264(const unsigned char* data, int length);
    bool readH265(const unsigned char* data, int length);
    bool isKeyFrame(const unsigned char* data, int length, int frameType) const;
    bool makeAudioStream();
    Rate videoRate() const;
    int writeChunk(FourCC ckid, const unsigned char* data, int length, bool key);
    void finish();
    std::vector<unsigned char> buildHeaders() const;

    uint32_t m_maxFileSize;
    std::string m_path;
    bool m_videoReady = false;
    int m_videoStream = -1;  // stream numbers in creation order, -1 absent
    int m_audioStream = -1;
    int m_streamCount = 0;
    int m_videoFrames = 0;
    int m_audioFrames = 0;
    BitmapInfoHeader m_videoFormat;
    WaveFormatEx m_audioFormat;
    Rate m_streamRate;  // from SPS or VPS timing
    uint64_t m_firstPts = 0;
    uint64_t m_lastPts = 0;
    uint64_t m_audioBytes = 0;
    uint32_t m_maxVideoChunk = 0;
    uint32_t m_maxAudioChunk = 0;
    uint64_t m_moviEnd = 0;  // file offset after the last chunk
    std::vector<AviIndexEntry> m_index;
    bool m_writeFailed = false;
};

}  // namespace Media
}  // namespace ORLEX
