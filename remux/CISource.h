#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace ORLEX {
namespace Media {

// Video and audio codec numbers of the converter interface.
enum RemuxVideoCodec : int { kVideoH264 = 0, kVideoH265 = 3 };
enum RemuxAudioCodec : int { kAudioPcm = 0, kAudioG711A = 1, kAudioG711U = 2, kAudioAac = 3 };

// Abstract recording writer. A writer without file keeps the output of its last
// frame in its buffers (handed out by getFrame); with a file each frame's output
// goes to the file as it is produced. Not thread safe: callers serialise.
class CISource {
public:
    static constexpr int kVideoBufferSize = 0x200000;
    static constexpr int kAudioBufferSize = 0x10000;

    CISource();
    // Closes the file and frees the buffers.
    virtual ~CISource();
    CISource(const CISource&) = delete;
    CISource& operator=(const CISource&) = delete;

    // One encoded video frame (bytes borrowed for the call, pts in ms, frame type
    // 0 = I frame). 0, or -1 when the frame is refused.
    virtual int writeVideo(const unsigned char* data, int length, uint64_t pts, int frameType) = 0;
    // One audio frame. 0, or -1 when refused.
    virtual int writeAudio(const unsigned char* data, int length, uint64_t pts) = 0;
    // Opens path for binary writing; with a file already open keeps it. 0 or -1.
    virtual int open(const char* path);
    // Flushes and closes the file and frees both buffers.
    virtual void close();
    // Output of the last frame: the video buffer when it holds bytes, else the
    // audio buffer; the length handed out is cleared. -1 after close.
    virtual int getFrame(unsigned char** data, int* length);

    void setVideoInfo(int codec, int value, int width, int height);
    void setAudioInfo(int codec, int sampleRate, int channels, int bitsPerSample);

protected:
    // Writes n bytes to the open file; false on a write error.
    bool writeFile(const unsigned char* data, size_t n);

    int m_videoCodec = -1;
    int m_videoValue = 0;  // frame rate given by the caller, 0 unknown
    int m_width = 0;
    int m_height = 0;
    int m_audioCodec = -1;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_bitsPerSample = 0;
    int m_muxRate = 0;
    bool m_fileOpen = false;
    std::unique_ptr<unsigned char[]> m_videoBuffer;
    int m_videoLength = 0;
    std::unique_ptr<unsigned char[]> m_audioBuffer;
    int m_audioLength = 0;
    FILE* m_file = nullptr;
};

}  // namespace Media
}  // namespace ORLEX
