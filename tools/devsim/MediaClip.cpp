#include "tools/devsim/MediaClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace devsim {

namespace {

struct Yuv {
    uint8_t y, u, v;
};

// BT.601 limited range, as the cameras' decoders expect it.
Yuv toYuv(Rgb c) {
    const double r = c.r, g = c.g, b = c.b;
    return Yuv{static_cast<uint8_t>(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b)),
               static_cast<uint8_t>(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b)),
               static_cast<uint8_t>(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b))};
}

// Background colour in the upper three quarters, with a white square that moves along the
// middle row; grey bars that move in the lowest quarter. Drawn a run at a time: a clip is
// made while a client waits for its stream to start.
void drawPattern(AVFrame* f, Rgb colour, int index) {
    const Yuv bg = toYuv(colour);
    const int side = f->height / 6;
    const int top = (f->height - side) / 2;
    const int left = (index * 8) % (f->width - side);
    const int bars = f->height * 3 / 4;
    // A bar row is the ramp shifted by its row number.
    std::vector<uint8_t> ramp(static_cast<size_t>(f->width + f->height));
    for (size_t k = 0; k < ramp.size(); ++k) {
        ramp[k] = static_cast<uint8_t>(16 + ((static_cast<int>(k) + index * 4) * 3) % 220);
    }
    for (int y = 0; y < f->height; ++y) {
        uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
        if (y >= bars) {
            std::memcpy(row, &ramp[static_cast<size_t>(y)], static_cast<size_t>(f->width));
            continue;
        }
        std::memset(row, bg.y, static_cast<size_t>(f->width));
        if (y >= top && y < top + side) {
            std::memset(row + left, 235, static_cast<size_t>(side));
        }
    }
    // Chroma column x covers luma columns 2x and 2x + 1: grey where 2x lies in the square.
    const int greyFrom = (left + 1) / 2;
    const int greyTo = std::min(f->width / 2, (left + side + 1) / 2);
    for (int y = 0; y < f->height / 2; ++y) {
        uint8_t* u = f->data[1] + static_cast<ptrdiff_t>(y) * f->linesize[1];
        uint8_t* v = f->data[2] + static_cast<ptrdiff_t>(y) * f->linesize[2];
        const size_t half = static_cast<size_t>(f->width / 2);
        if (2 * y >= bars) {
            std::memset(u, 128, half);
            std::memset(v, 128, half);
            continue;
        }
        std::memset(u, bg.u, half);
        std::memset(v, bg.v, half);
        if (2 * y >= top && 2 * y < top + side && greyTo > greyFrom) {
            std::memset(u + greyFrom, 128, static_cast<size_t>(greyTo - greyFrom));
            std::memset(v + greyFrom, 128, static_cast<size_t>(greyTo - greyFrom));
        }
    }
}

struct Encoder {
    AVCodecContext* ctx = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Encoder() {
        avcodec_free_context(&ctx);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

}  // namespace

bool parseClipProfile(const std::string& text, ClipProfile* out) {
    int w = 0, h = 0, fps = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d@%d%c", &w, &h, &fps, &tail) != 3 || w < 64 || h < 64 ||
        w > 4096 || h > 4096 || w % 16 != 0 || h % 16 != 0 || fps < 1 || fps > 30) {
        return false;
    }
    out->width = w;
    out->height = h;
    out->fps = fps;
    return true;
}

Rgb patternColour(int device, int channel) {
    // Hues 47 degrees apart: neighbours differ clearly, and 32 channels of 8 devices repeat
    // no hue.
    const int hue = (device * 8 + channel) * 47 % 360;
    const double h = hue / 60.0, c = 200.0, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return Rgb{static_cast<uint8_t>(r + 20), static_cast<uint8_t>(g + 20),
               static_cast<uint8_t>(b + 20)};
}

std::shared_ptr<const MediaClip> MediaClip::encode(const ClipProfile& profile, int device,
                                                   int channel, std::string* error) {
    // The encoders' statistics are not the simulator's to print.
    av_log_set_level(AV_LOG_ERROR);
    const char* name = profile.h265 ? "libx265" : "libx264";
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        *error = std::string("no encoder ") + name;
        return nullptr;
    }
    Encoder e;
    e.ctx = avcodec_alloc_context3(codec);
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.ctx || !e.frame || !e.packet) {
        *error = "out of memory";
        return nullptr;
    }
    auto clip = std::make_shared<MediaClip>();
    clip->m_profile = profile;
    clip->m_gop = 2 * profile.fps;
    e.ctx->width = profile.width;
    e.ctx->height = profile.height;
    e.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    e.ctx->time_base = AVRational{1, profile.fps};
    e.ctx->framerate = AVRational{profile.fps, 1};
    e.ctx->gop_size = clip->m_gop;
    e.ctx->keyint_min = clip->m_gop;
    e.ctx->max_b_frames = 0;
    e.ctx->bit_rate = static_cast<int64_t>(profile.width) * profile.height * 2;
    e.ctx->thread_count = 1;
    av_opt_set(e.ctx->priv_data, "preset", "ultrafast", 0);
    av_opt_set(e.ctx->priv_data, "tune", "zerolatency", 0);
    if (profile.h265) {
        av_opt_set(e.ctx->priv_data, "x265-params", "log-level=none:bframes=0:scenecut=0", 0);
    } else {
        av_opt_set(e.ctx->priv_data, "x264-params", "scenecut=0", 0);
    }
    if (avcodec_open2(e.ctx, codec, nullptr) < 0) {
        *error = std::string("cannot open ") + name;
        return nullptr;
    }
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = profile.width;
    e.frame->height = profile.height;
    if (av_frame_get_buffer(e.frame, 0) < 0) {
        *error = "out of memory";
        return nullptr;
    }
    const Rgb colour = patternColour(device, channel);
    const int total = 2 * clip->m_gop;
    auto drain = [&] {
        while (avcodec_receive_packet(e.ctx, e.packet) == 0) {
            clip->m_frames.emplace_back(reinterpret_cast<const char*>(e.packet->data),
                                        static_cast<size_t>(e.packet->size));
            clip->m_keys.push_back((e.packet->flags & AV_PKT_FLAG_KEY) != 0);
            av_packet_unref(e.packet);
        }
    };
    for (int i = 0; i < total; ++i) {
        if (av_frame_make_writable(e.frame) < 0) {
            *error = "frame not writable";
            return nullptr;
        }
        drawPattern(e.frame, colour, i);
        e.frame->pts = i;
        // Every GOP starts with an IDR picture, so a seek or a loop can start there.
        e.frame->pict_type = i % clip->m_gop == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (avcodec_send_frame(e.ctx, e.frame) < 0) {
            *error = "encoding failed";
            return nullptr;
        }
        drain();
    }
    avcodec_send_frame(e.ctx, nullptr);
    drain();
    if (clip->m_frames.size() != static_cast<size_t>(total) || !clip->m_keys[0]) {
        *error = "encoder gave " + std::to_string(clip->m_frames.size()) + " frames";
        return nullptr;
    }
    return clip;
}

const std::string& g711Block(bool ulaw) {
    static std::once_flag once;
    static std::string blocks[2];
    std::call_once(once, [] {
        for (int law = 0; law < 2; ++law) {
            const AVCodec* c =
                avcodec_find_encoder(law ? AV_CODEC_ID_PCM_MULAW : AV_CODEC_ID_PCM_ALAW);
            AVCodecContext* ctx = c ? avcodec_alloc_context3(c) : nullptr;
            AVFrame* f = av_frame_alloc();
            AVPacket* p = av_packet_alloc();
            if (ctx && f && p) {
                ctx->sample_rate = 8000;
                ctx->sample_fmt = AV_SAMPLE_FMT_S16;
                av_channel_layout_default(&ctx->ch_layout, 1);
                f->nb_samples = 320;
                f->format = AV_SAMPLE_FMT_S16;
                av_channel_layout_default(&f->ch_layout, 1);
                if (avcodec_open2(ctx, c, nullptr) == 0 && av_frame_get_buffer(f, 0) == 0) {
                    auto* s = reinterpret_cast<int16_t*>(f->data[0]);
                    for (int i = 0; i < 320; ++i) {
                        s[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 400 * i / 8000.0));
                    }
                    if (avcodec_send_frame(ctx, f) == 0 && avcodec_receive_packet(ctx, p) == 0) {
                        blocks[law].assign(reinterpret_cast<const char*>(p->data),
                                           static_cast<size_t>(p->size));
                    }
                }
            }
            avcodec_free_context(&ctx);
            av_frame_free(&f);
            av_packet_free(&p);
        }
    });
    return blocks[ulaw ? 1 : 0];
}

}  // namespace devsim
