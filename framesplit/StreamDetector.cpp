#include "framesplit/StreamDetector.h"

#include <algorithm>

#include "bedrock/ByteOrder.h"

namespace framesplit {

using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE32;

namespace {

constexpr size_t kStopAfter = 51200;

bool inRange(uint32_t v, uint32_t lo, uint32_t hi) {
    return v >= lo && v <= hi;
}

// A tag as the scan's window holds it (its first letter in the high byte).
uint32_t fourcc(const char* s) {
    return ORLEX::Bytes::loadBE32(s);
}

// Reads the AVI description from the bytes behind "RIFF" (index start).
// Every field is read only when it lies inside the piece.
void readAvi(const uint8_t* p, size_t n, size_t start, AviParams* avi) {
    static const uint32_t kAvih = fourcc("avih"), kAuds = fourcc("auds"), kStrf = fourcc("strf");
    AviParams a;
    a.bitsPerSample = 0;
    a.samplesPerSecond = 0;
    bool audio = false;
    uint32_t w = fourcc("RIFF");
    for (size_t i = start; i < n; ++i) {
        w = w << 8 | p[i];
        const uint8_t* r = p + i + 1;
        const size_t behind = n - i - 1;
        if (w == kAvih) {
            if (behind >= 8) {
                const uint32_t usPerFrame = loadLE32(r + 4);
                a.frameRate = usPerFrame ? static_cast<int32_t>(1000000u / usPerFrame) : 0;
            }
            if (behind >= 44) {
                a.width = static_cast<int32_t>(loadLE32(r + 36));
                a.height = static_cast<int32_t>(loadLE32(r + 40));
                i += 36;  // the next byte scanned is r[36]
                w = 0xFFFFFFFFu;
            }
        } else if (w == kAuds) {
            audio = true;
        } else if (w == kStrf && audio && behind > 20) {
            a.samplesPerSecond = static_cast<int32_t>(loadLE32(r + 8));
            a.bitsPerSample = static_cast<int32_t>(8 * loadLE16(r + 16));
            break;
        }
    }
    if (a.bitsPerSample != 8 && a.bitsPerSample != 16) {
        a.bitsPerSample = 8;
    }
    if (a.samplesPerSecond < 4000 || a.samplesPerSecond > 48000) {
        a.samplesPerSecond = 8000;
    }
    *avi = a;
}

}  // namespace

int detectStreamKind(const uint8_t* p, size_t n, size_t from, AviParams* avi, bool* aviComplete) {
    if (!p || n == 0) {
        return kKindNone;
    }
    bool dhav = false, device = false, ps = false, xm = false, svac = false;
    uint32_t w = 0xFFFFFFFFu;
    for (size_t i = from; i < n; ++i) {
        w = w << 8 | p[i];
        const uint8_t* b = p + i + 1;
        const size_t behind = n - i - 1;
        const size_t consumed = i + 1;
        bool marked = false;
        switch (w) {
            case 0x000001FD:
                if (behind >= 12 && inRange(8u * b[2], 160, 1920) &&
                    inRange(8u * b[3], 120, 1216) && inRange(b[1] & 0x1Fu, 1, 30)) {
                    device = marked = true;
                }
                break;
            case 0x000001AD:
                if (behind >= 16 && inRange(8 * loadLE16(b + 4), 160, 7680) &&
                    inRange(8 * loadLE16(b + 6), 120, 4320) && inRange(b[1] & 0x1Fu, 1, 30)) {
                    xm = marked = true;
                }
                break;
            case 0x52494646:  // "RIFF"
                if (behind > 8 && b[4] == 'A' && b[5] == 'V' && b[6] == 'I' && b[7] == ' ') {
                    readAvi(p, n, i + 1, avi);
                    static const uint8_t kMovi[] = {'m', 'o', 'v', 'i'};
                    *aviComplete = std::search(p + i + 1, p + n, kMovi, kMovi + 4) != p + n;
                    return kKindAvi;
                }
                break;
            case 0x000001BA:
                ps = marked = true;
                break;
            case 0x44484156: {  // "DHAV"
                if (behind >= 20) {
                    unsigned sum = 0;
                    for (size_t k = 0; k < 23; ++k) {
                        sum += p[i - 3 + k];
                    }
                    if ((sum & 0xFF) == b[19]) {
                        dhav = marked = true;
                    }
                }
                break;
            }
            case 0x000001ED:
                if (behind >= 20 && inRange(b[0], 1, 5) && inRange(loadLE16(b + 4), 160, 1920) &&
                    inRange(loadLE16(b + 6), 120, 1216) && inRange(b[2], 1, 100)) {
                    svac = marked = true;
                }
                break;
            default:
                break;
        }
        if (marked && consumed > kStopAfter) {
            break;
        }
    }
    if (dhav) {
        return kKindDhav;
    }
    if (device) {
        return kKindDevice;
    }
    if (ps) {
        return kKindPs;
    }
    if (xm) {
        return kKindXm;
    }
    if (svac) {
        return kKindSvac;
    }
    return kKindNone;
}

}  // namespace framesplit
