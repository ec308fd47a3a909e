#include "playcore/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace playcore {

VideoDecoder::VideoDecoder() : m_packet(av_packet_alloc()), m_frame(av_frame_alloc()) {}

VideoDecoder::~VideoDecoder() {
    close();
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

VideoCodec VideoDecoder::detect(const uint8_t* data, size_t size) {
    // Only parameter sets and IDR slices decide: their first header bytes cannot be read
    // the same way under the other codec.
    for (size_t i = 0; i + 4 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) {
            continue;
        }
        const uint8_t b = data[i + 3];
        const uint8_t b2 = data[i + 4];
        if (b & 0x80) {
            continue;
        }
        const int h264Type = b & 0x1F;
        if ((h264Type == 7 || h264Type == 5) && (b & 0x60) != 0) {
            return VideoCodec::H264;
        }
        const int h265Type = (b >> 1) & 0x3F;
        if ((h265Type == 32 || h265Type == 33 || h265Type == 34 || h265Type == 19 ||
             h265Type == 20) &&
            (b & 1) == 0 && b2 == 1) {
            return VideoCodec::H265;
        }
    }
    return VideoCodec::Unknown;
}

bool VideoDecoder::open(VideoCodec codec) {
    close();
    const AVCodec* c =
        avcodec_find_decoder(codec == VideoCodec::H265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!c) {
        return false;
    }
    m_ctx = avcodec_alloc_context3(c);
    if (!m_ctx) {
        return false;
    }
    // One thread and no delay: a channel is one stream of many, and a frame in gives its
    // picture out. Damaged pictures are not output at all.
    m_ctx->thread_count = 1;
    m_ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_ctx->flags &= ~AV_CODEC_FLAG_OUTPUT_CORRUPT;
    // No picture beyond level 6.2's, the largest in both codecs (8192 x 4352): a damaged
    // or hostile parameter set could otherwise claim 16384 x 16384 and take gigabytes.
    m_ctx->max_pixels = 35651584;
    if (avcodec_open2(m_ctx, c, nullptr) < 0) {
        avcodec_free_context(&m_ctx);
        return false;
    }
    m_codec = codec;
    m_waitKey = true;
    return true;
}

void VideoDecoder::close() {
    if (m_ctx) {
        avcodec_free_context(&m_ctx);
    }
    m_codec = VideoCodec::Unknown;
}

void VideoDecoder::restart() {
    if (m_ctx) {
        avcodec_flush_buffers(m_ctx);
    }
    m_waitKey = true;
}

bool VideoDecoder::decode(const uint8_t* data, size_t size, bool key, VideoCodec codec,
                          const std::function<void(AVFrame*)>& onPicture) {
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    if (codec == VideoCodec::Unknown) {
        codec = detect(data, size);
    }
    if (codec == VideoCodec::Unknown) {
        codec = m_codec;
    }
    if (codec == VideoCodec::Unknown) {
        return false;  // nothing has said what the stream is yet: no key frame so far
    }
    if (codec != m_codec && !open(codec)) {
        return false;
    }
    if (m_waitKey && !key) {
        return false;
    }
    m_waitKey = false;
    m_packet->data = const_cast<uint8_t*>(data);
    m_packet->size = static_cast<int>(size);
    m_packet->flags = key ? AV_PKT_FLAG_KEY : 0;
    if (avcodec_send_packet(m_ctx, m_packet) < 0) {
        restart();
        return false;
    }
    bool shown = false;
    while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
        if (m_frame->decode_error_flags != 0 || (m_frame->flags & AV_FRAME_FLAG_CORRUPT)) {
            av_frame_unref(m_frame);
            restart();
            return false;
        }
        onPicture(m_frame);
        shown = true;
        av_frame_unref(m_frame);
    }
    return shown;
}

}  // namespace playcore
