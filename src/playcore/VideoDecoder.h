#pragma once

// Internal: one channel's video decoder over libavcodec (H.264, H.265), single-threaded and
// without frame delay, so every frame that decodes gives its picture at once. A frame that
// fails to decode, or decodes damaged, is dropped and decoding waits for the next key frame.
// Used by the channel's decode thread only.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "playcore/MediaTypes.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace playcore {

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The codec of an elementary-stream frame from its NAL headers (Unknown when none tells).
    static VideoCodec detect(const uint8_t* data, size_t size);

    // Decodes one frame (Annex B bytes, followed by at least kPadding readable bytes);
    // onPicture runs for each picture it gives. Returns false when the frame was dropped
    // (waiting for a key frame, or damaged).
    bool decode(const uint8_t* data, size_t size, bool key, VideoCodec codec,
                const std::function<void(AVFrame*)>& onPicture);

    // Forgets references: the next frame decoded must be a key frame (after a seek).
    void restart();

    static constexpr size_t kPadding = 64;

private:
    bool open(VideoCodec codec);
    void close();

    VideoCodec m_codec = VideoCodec::Unknown;
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_waitKey = true;
};

}  // namespace playcore
