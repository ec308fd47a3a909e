#include "playcore/PictureProcessor.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace playcore {

namespace {

uint8_t clip8(int v) {
    return static_cast<uint8_t>(std::min(255, std::max(0, v)));
}

int half(int v) {
    return (v + 1) / 2;
}

bool isYuv420(int format) {
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

void adjust(const Picture& in, const Colour& c, Picture* out) {
    uint8_t lut[256];
    for (int i = 0; i < 256; ++i) {
        lut[i] = clip8((i - 16) * c.contrast / 64 + 16 + (c.brightness - 64) * 2);
    }
    for (int y = 0; y < in.height; ++y) {
        const uint8_t* src = in.planes[0] + static_cast<ptrdiff_t>(y) * in.strides[0];
        uint8_t* dst =
            const_cast<uint8_t*>(out->planes[0]) + static_cast<ptrdiff_t>(y) * out->strides[0];
        for (int x = 0; x < in.width; ++x) {
            dst[x] = lut[src[x]];
        }
    }
    const double angle = (c.hue - 64) / 64.0 * M_PI;
    const double gain = c.saturation / 64.0;
    const double cs = std::cos(angle) * gain, sn = std::sin(angle) * gain;
    for (int y = 0; y < half(in.height); ++y) {
        const uint8_t* su = in.planes[1] + static_cast<ptrdiff_t>(y) * in.strides[1];
        const uint8_t* sv = in.planes[2] + static_cast<ptrdiff_t>(y) * in.strides[2];
        uint8_t* du =
            const_cast<uint8_t*>(out->planes[1]) + static_cast<ptrdiff_t>(y) * out->strides[1];
        uint8_t* dv =
            const_cast<uint8_t*>(out->planes[2]) + static_cast<ptrdiff_t>(y) * out->strides[2];
        for (int x = 0; x < half(in.width); ++x) {
            const double u = su[x] - 128, v = sv[x] - 128;
            du[x] = clip8(static_cast<int>(std::lround(128 + u * cs - v * sn)));
            dv[x] = clip8(static_cast<int>(std::lround(128 + u * sn + v * cs)));
        }
    }
}

}  // namespace

PictureProcessor::~PictureProcessor() {
    sws_freeContext(m_convert);
    sws_freeContext(m_scale);
}

void PictureProcessor::Planes::resize(int w, int h) {
    y.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    u.resize(static_cast<size_t>(half(w)) * static_cast<size_t>(half(h)));
    v.resize(u.size());
}

void PictureProcessor::Planes::point(int w, int h, Picture* p) const {
    p->width = w;
    p->height = h;
    p->planes[0] = y.data();
    p->planes[1] = u.data();
    p->planes[2] = v.data();
    p->strides[0] = w;
    p->strides[1] = p->strides[2] = half(w);
}

bool PictureProcessor::process(const AVFrame* frame, const Region& region, const Colour& colour,
                               int targetW, int targetH, Picture* out) {
    if (frame->width <= 0 || frame->height <= 0) {
        return false;
    }
    Picture pic;
    if (isYuv420(frame->format)) {
        pic.width = frame->width;
        pic.height = frame->height;
        for (int i = 0; i < 3; ++i) {
            pic.planes[i] = frame->data[i];
            pic.strides[i] = frame->linesize[i];
        }
    } else {
        m_convert = sws_getCachedContext(m_convert, frame->width, frame->height,
                                         static_cast<AVPixelFormat>(frame->format), frame->width,
                                         frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                         nullptr, nullptr);
        if (!m_convert) {
            return false;
        }
        m_converted.resize(frame->width, frame->height);
        m_converted.point(frame->width, frame->height, &pic);
        uint8_t* dst[4] = {m_converted.y.data(), m_converted.u.data(), m_converted.v.data(),
                           nullptr};
        int strides[4] = {pic.strides[0], pic.strides[1], pic.strides[2], 0};
        sws_scale(m_convert, frame->data, frame->linesize, 0, frame->height, dst, strides);
    }
    if (!region.empty()) {
        // Even edges keep the chroma planes aligned with the luma plane.
        const int left = std::min(std::max(0, region.left), pic.width - 2) & ~1;
        const int top = std::min(std::max(0, region.top), pic.height - 2) & ~1;
        const int right = std::min(region.right, pic.width);
        const int bottom = std::min(region.bottom, pic.height);
        if (right - left >= 2 && bottom - top >= 2) {
            pic.planes[0] += static_cast<ptrdiff_t>(top) * pic.strides[0] + left;
            pic.planes[1] += static_cast<ptrdiff_t>(top / 2) * pic.strides[1] + left / 2;
            pic.planes[2] += static_cast<ptrdiff_t>(top / 2) * pic.strides[2] + left / 2;
            pic.width = right - left;
            pic.height = bottom - top;
        }
    }
    if (!colour.neutral()) {
        Picture adjusted;
        m_adjusted.resize(pic.width, pic.height);
        m_adjusted.point(pic.width, pic.height, &adjusted);
        adjust(pic, colour, &adjusted);
        pic = adjusted;
    }
    if (targetW > 0 && targetH > 0 && (targetW != pic.width || targetH != pic.height)) {
        m_scale = sws_getCachedContext(m_scale, pic.width, pic.height, AV_PIX_FMT_YUV420P, targetW,
                                       targetH, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                       nullptr);
        if (!m_scale) {
            return false;
        }
        Picture scaled;
        m_scaled.resize(targetW, targetH);
        m_scaled.point(targetW, targetH, &scaled);
        uint8_t* dst[4] = {m_scaled.y.data(), m_scaled.u.data(), m_scaled.v.data(), nullptr};
        int strides[4] = {scaled.strides[0], scaled.strides[1], scaled.strides[2], 0};
        const uint8_t* src[4] = {pic.planes[0], pic.planes[1], pic.planes[2], nullptr};
        int srcStrides[4] = {pic.strides[0], pic.strides[1], pic.strides[2], 0};
        sws_scale(m_scale, src, srcStrides, 0, pic.height, dst, strides);
        pic = scaled;
    }
    *out = pic;
    return true;
}

bool PictureProcessor::toBgr(const AVFrame* frame, std::vector<uint8_t>* bgr) {
    if (frame->width <= 0 || frame->height <= 0) {
        return false;
    }
    SwsContext* ctx = sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
        frame->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!ctx) {
        return false;
    }
    bgr->resize(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) * 3);
    uint8_t* dst[4] = {bgr->data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame->width * 3, 0, 0, 0};
    sws_scale(ctx, frame->data, frame->linesize, 0, frame->height, dst, strides);
    sws_freeContext(ctx);
    return true;
}

}  // namespace playcore
