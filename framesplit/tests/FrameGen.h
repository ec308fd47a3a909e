#pragma once

// Test generators for the vendor framings, written from their layouts, and a
// feeder that cuts a stream into pieces and collects the frames.

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "framesplit/Framesplit.h"

namespace fstest {

using Bytes = std::vector<uint8_t>;

// Appends v little-endian in 2, 3 or 4 bytes.
inline void put16(Bytes& b, uint32_t v) {
    b.resize(b.size() + 2);
    ORLEX::Bytes::storeLE16(&b[b.size() - 2], uint16_t(v));
}
inline void put24(Bytes& b, uint32_t v) {
    b.resize(b.size() + 3);
    ORLEX::Bytes::storeLE24(&b[b.size() - 3], v);
}
inline void put32(Bytes& b, uint32_t v) {
    b.resize(b.size() + 4);
    ORLEX::Bytes::storeLE32(&b[b.size() - 4], v);
}
// Appends v big-endian in 2 bytes.
inline void putBe16(Bytes& b, uint32_t v) {
    b.resize(b.size() + 2);
    ORLEX::Bytes::storeBE16(&b[b.size() - 2], uint16_t(v));
}
inline void append(Bytes& b, const Bytes& x) {
    b.insert(b.end(), x.begin(), x.end());
}

inline uint32_t dateWord(int y, int mo, int d, int h, int mi, int s) {
    return uint32_t(s) | uint32_t(mi) << 6 | uint32_t(h) << 12 | uint32_t(d) << 17 |
           uint32_t(mo) << 22 | uint32_t(y - 2000) << 26;
}

// One frame to generate, in format-neutral terms.
struct Frame {
    enum Kind { Key, P, B, Audio, Text, Aux } kind = Key;
    Bytes payload;
    uint32_t seq = 0;
    uint32_t date = dateWord(2024, 5, 17, 13, 45, 30);
    int width = 352, height = 288, rate = 25, mode = 1;
    int codec = 2;      // video codec byte / audio codec
    int audioRate = 2;  // audio rate code
    int channels = 1;
    uint8_t iFrameByte = 0x65;
};

// 00 00 01 FD / FC / F0 device frames.
inline Bytes deviceFrame(const Frame& f) {
    Bytes b{0, 0, 1};
    const uint32_t n = uint32_t(f.payload.size());
    if (f.kind == Frame::Key) {
        b.push_back(0xFD);
        b.push_back(f.iFrameByte);
        b.push_back(uint8_t((f.rate & 0x1F) | (f.mode << 5)));
        b.push_back(uint8_t(f.width / 8));
        b.push_back(uint8_t(f.height / 8));
        put32(b, f.date);
        put24(b, n);
        b.push_back(uint8_t(f.seq));
    } else if (f.kind == Frame::Audio) {
        b.push_back(0xF0);
        b.push_back(uint8_t(f.codec));
        b.push_back(uint8_t(f.audioRate));
        put16(b, n);
    } else {
        b.push_back(0xFC);
        put24(b, n);
        b.push_back(uint8_t(f.seq));
    }
    append(b, f.payload);
    return b;
}

// 00 00 01 AD / AC / A0 XM frames (codec != 0 on a key frame: the codec flag).
inline Bytes xmFrame(const Frame& f) {
    if (f.kind != Frame::Key) {
        Bytes b = deviceFrame(f);
        b[3] = f.kind == Frame::Audio ? 0xA0 : 0xAC;
        return b;
    }
    Bytes b{0,
            0,
            1,
            0xAD,
            f.iFrameByte,
            uint8_t((f.rate & 0x1F) | (f.mode << 5)),
            uint8_t(f.codec == 40 ? 1 : 0),
            0};
    put16(b, uint32_t(f.width / 8));
    put16(b, uint32_t(f.height / 8));
    put32(b, f.date);
    put24(b, uint32_t(f.payload.size()));
    b.push_back(uint8_t(f.seq));
    append(b, f.payload);
    return b;
}

// DHAV frames. Key frames carry blocks 80 and 81 (reversed: 81 first).
inline Bytes dhavFrame(const Frame& f, bool reversedBlocks = false) {
    Bytes ext;
    uint8_t type = 0xFC, sub = 0;
    switch (f.kind) {
        case Frame::Key: {
            type = 0xFD;
            Bytes b80{0x80, uint8_t(f.mode), uint8_t(f.width / 8), uint8_t(f.height / 8)};
            Bytes b81{0x81, 0, uint8_t(f.codec), uint8_t(f.rate)};
            append(ext, reversedBlocks ? b81 : b80);
            append(ext, reversedBlocks ? b80 : b81);
            break;
        }
        case Frame::P:
            type = 0xFC;
            break;
        case Frame::B:
            type = 0xFE;
            break;
        case Frame::Audio:
            type = 0xF0;
            ext = {0x83, uint8_t(f.channels), uint8_t(f.codec), uint8_t(f.audioRate)};
            break;
        case Frame::Text:
            type = 0xF1;
            sub = 6;
            break;
        case Frame::Aux:
            type = 0xF1;
            sub = 5;
            break;
    }
    Bytes payload = f.payload;
    if (f.kind == Frame::Text) {
        payload = {'T', 'E', 'X', 'T', 0, 0, 0, 0};
        put32(payload, uint32_t(f.payload.size()));
        append(payload, f.payload);
    }
    const uint32_t total = uint32_t(24 + ext.size() + payload.size() + 8);
    Bytes b{'D', 'H', 'A', 'V', type, sub, 0, 0};
    put32(b, f.seq);
    put32(b, total);
    put32(b, f.date);
    b.push_back(0);
    b.push_back(0);
    b.push_back(uint8_t(ext.size()));
    unsigned sum = 0;
    for (uint8_t c : b) {
        sum += c;
    }
    b.push_back(uint8_t(sum));
    append(b, ext);
    append(b, payload);
    Bytes trailer{'d', 'h', 'a', 'v'};
    put32(trailer, total);
    append(b, trailer);
    return b;
}

// SVAC frames; ext: the length fields of the extension blocks.
inline Bytes svacFrame(const Frame& f, const std::vector<uint16_t>& ext = {}) {
    const bool audio = f.kind == Frame::Audio;
    Bytes b{0, 0, 1, uint8_t(f.kind == Frame::Key ? 0xED : audio ? 0xEA : 0xEC)};
    b.push_back(audio ? 1 : uint8_t(f.codec));
    b.push_back(0);
    b.push_back(uint8_t(f.rate & 0x1F));
    b.push_back(uint8_t(f.seq));
    if (audio) {
        b.push_back(uint8_t(f.codec));
        b.push_back(uint8_t(f.channels));
        b.push_back(uint8_t(f.audioRate));
        b.push_back(uint8_t(f.iFrameByte));  // sample-size flag
    } else {
        put16(b, uint32_t(f.width));
        put16(b, uint32_t(f.height));
    }
    put32(b, f.date);
    b.push_back(0);
    b.push_back(0);
    b.push_back(uint8_t(ext.size()));
    b.push_back(0);
    for (uint16_t n : ext) {
        b.push_back(0x10);
        b.push_back(0);
        put16(b, n);
        b.insert(b.end(), n, 0x55);
    }
    put32(b, uint32_t(f.payload.size()));
    append(b, f.payload);
    return b;
}

// What the caller sees of one record.
struct Got {
    int type = 0, subType = 0, encode = 0;
    uint32_t frameLength = 0, dataLength = 0;
    Bytes frame, payload;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, timeStamp = 0;
    int frameRate = 0, width = 0, height = 0, channels = 0, bits = 0, rate = 0;
    int videoMode = 0, iFrameByte = 0;
    bool operator==(const Got& o) const {
        return type == o.type && subType == o.subType && encode == o.encode &&
               frameLength == o.frameLength && dataLength == o.dataLength && frame == o.frame &&
               payload == o.payload && year == o.year && month == o.month && day == o.day &&
               hour == o.hour && minute == o.minute && second == o.second &&
               timeStamp == o.timeStamp && frameRate == o.frameRate && width == o.width &&
               height == o.height && channels == o.channels && bits == o.bits && rate == o.rate &&
               videoMode == o.videoMode && iFrameByte == o.iFrameByte;
    }
};

inline void PrintTo(const Got& g, std::ostream* os) {
    *os << "{type " << g.type << " sub " << g.subType << " enc " << g.encode << " fl "
        << g.frameLength << " dl " << g.dataLength << " " << g.width << "x" << g.height << "}";
}

inline Got snapshot(const DH_FRAME_INFO& r) {
    Got g;
    g.type = r.type;
    g.subType = r.subType;
    g.encode = r.encode;
    g.frameLength = r.frameLength;
    g.dataLength = r.dataLength;
    // Reading every reported byte lets ASan check that the record only
    // points at memory that is there.
    g.frame.assign(r.header, r.header + r.frameLength);
    g.payload.assign(r.data, r.data + r.dataLength);
    g.year = r.year;
    g.month = r.month;
    g.day = r.day;
    g.hour = r.hour;
    g.minute = r.minute;
    g.second = r.second;
    g.timeStamp = r.timeStamp;
    g.frameRate = r.frameRate;
    g.width = r.width;
    g.height = r.height;
    g.channels = r.channels;
    g.bits = r.bitsPerSample;
    g.rate = r.samplesPerSecond;
    g.videoMode = r.videoMode;
    g.iFrameByte = r.iFrameByte;
    return g;
}

// Feeds a stream to a fresh handle in pieces of the sizes next() gives; each
// piece is its own heap copy (so ASan sees reads outside it) that stays
// unchanged until the next piece. Collects every frame after each piece.
template <typename Next>
std::vector<Got> feed(const Bytes& stream, Next next) {
    std::vector<Got> out;
    void* h = YTSP_Init();
    size_t at = 0;
    Bytes piece;
    while (at < stream.size()) {
        size_t n = std::min(stream.size() - at, std::max<size_t>(1, next()));
        piece.assign(stream.begin() + long(at), stream.begin() + long(at + n));
        Bytes before = piece;
        YTSP_InputData(h, piece.data(), int32_t(n));
        while (DH_FRAME_INFO* r = YTSP_GetNextFrame(h)) {
            out.push_back(snapshot(*r));
        }
        if (piece != before) {
            out.push_back(Got{});  // the caller's input was written: shows as a stray record
            out.back().type = -1;
        }
        at += n;
    }
    YTSP_Free(h);
    return out;
}

inline std::vector<Got> feedFixed(const Bytes& s, size_t n) {
    return feed(s, [n] { return n; });
}

inline std::vector<Got> feedRandom(const Bytes& s, unsigned seed, size_t maxPiece) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> d(1, maxPiece);
    return feed(s, [&] { return d(rng); });
}

// Deterministic payload bytes without 00 bytes (so no start code can form).
inline Bytes noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b) {
        c = uint8_t(1 + rng() % 255);
    }
    return b;
}

// A frame of the kind with n noise bytes (from seed) as payload.
inline Frame make(Frame::Kind k, size_t n, unsigned seed, uint32_t seq = 0) {
    Frame f;
    f.kind = k;
    f.payload = noise(n, seed);
    f.seq = seq;
    return f;
}

// An MPEG-2 program stream pack header, with a system header when asked.
inline Bytes pack(bool systemHeader) {
    Bytes b{0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xF8};
    if (systemHeader) {
        Bytes sh{0, 0, 1, 0xBB, 0, 6, 0x80, 0, 1, 0x04, 0xE1, 0xFF};
        append(b, sh);
    }
    return b;
}

// A PES packet of stream id with a PTS, the payload and the given
// PES_packet_length (payload + 8 for a whole packet).
inline Bytes pes(uint8_t id, const Bytes& payload, uint32_t pesLength) {
    Bytes b{0, 0, 1, id};
    putBe16(b, pesLength);
    append(b, {0x80, 0x80, 5, 0x21, 0, 1, 0, 1});
    append(b, payload);
    return b;
}
inline Bytes pes(uint8_t id, const Bytes& payload) {
    return pes(id, payload, uint32_t(payload.size() + 8));
}

}  // namespace fstest
