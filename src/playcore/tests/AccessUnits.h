#pragma once

// Test input for playcore: ffmpeg-made elementary streams cut into access units by
// libavcodec's parsers, with their key flags.

#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "testing/Bytes.h"

namespace playcoretest {

struct AccessUnit {
    std::vector<uint8_t> bytes;
    bool key = false;
};

inline std::vector<AccessUnit> accessUnits(const orlextest::Bytes& stream, bool hevc) {
    std::vector<AccessUnit> out;
    const AVCodecID id = hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
    AVCodecParserContext* parser = av_parser_init(id);
    AVCodecContext* ctx = avcodec_alloc_context3(avcodec_find_decoder(id));
    const uint8_t* data = stream.data();
    int left = static_cast<int>(stream.size());
    for (bool flushing = false;;) {
        uint8_t* au = nullptr;
        int auSize = 0;
        const int used = av_parser_parse2(parser, ctx, &au, &auSize, flushing ? nullptr : data,
                                          flushing ? 0 : left, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (auSize > 0) {
            out.push_back(
                AccessUnit{std::vector<uint8_t>(au, au + auSize), parser->key_frame == 1});
        }
        if (flushing) {
            if (auSize == 0) {
                break;
            }
            continue;
        }
        data += used;
        left -= used;
        flushing = left == 0;
    }
    av_parser_close(parser);
    avcodec_free_context(&ctx);
    return out;
}

}  // namespace playcoretest
