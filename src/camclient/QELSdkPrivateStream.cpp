#include "camclient/QELSdkPrivateStream.h"

#include "bedrock/ByteOrder.h"

namespace QELSDK {

namespace {

using ORLEX::Bytes::loadBE32;
using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE32;

// Start codes as big-endian words (00 00 01 xx).
enum StartCode : uint32_t {
    kKeyFD = 0x000001FD,
    kKeyAD = 0x000001AD,
    kPredFC = 0x000001FC,
    kPredAC = 0x000001AC,
    kAudioA0 = 0x000001A0,
    kAudioF0 = 0x000001F0,
    kOtherFA = 0x000001FA,
    kOtherFE = 0x000001FE,
    kOtherAA = 0x000001AA,
    kOtherAE = 0x000001AE,
};

bool isStartCode(uint32_t word) {
    switch (word) {
        case kKeyFD:
        case kKeyAD:
        case kPredFC:
        case kPredAC:
        case kAudioA0:
        case kAudioF0:
        case kOtherFA:
        case kOtherFE:
        case kOtherAA:
        case kOtherAE:
            return true;
        default:
            return false;
    }
}

// Distance from data to the next start code, or n when none.
size_t findStartCode(const uint8_t* data, size_t n) {
    for (size_t i = 0; i + 4 <= n; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && isStartCode(loadBE32(data + i))) {
            return i;
        }
    }
    return n;
}

// Bytes a complete frame (header + data) takes, or 0 when it is not all there.
size_t frameSize(size_t header, uint64_t length, size_t available) {
    if (available < header || length > available - header) {
        return 0;
    }
    return header + static_cast<size_t>(length);
}

// One frame at data with `available` bytes from its start code: the bytes it
// consumes (0 = incomplete).
size_t handleFrame(const uint8_t* f, size_t available, CPrivateFrameSink& sink) {
    if (available <= 4) {
        return 0;
    }
    const uint32_t code = loadBE32(f);
    switch (code) {
        case kKeyFD: {
            if (available < 16) {
                return 0;
            }
            const uint32_t len = loadLE32(f + 12);
            sink.onKeyFrameInfo(f[6] * 8, f[7] * 8, f[5], len, available);
            const size_t n = frameSize(16, len, available);
            if (n != 0 && len > 0) {
                sink.onVideoFrame(f + 16, len, 0);
            }
            return n;
        }
        case kKeyAD: {
            if (available < 20) {
                return 0;
            }
            const uint32_t len = loadLE32(f + 16);
            const size_t n = frameSize(20, len, available);
            if (n != 0 && len > 0) {
                sink.onVideoFrame(f + 20, len, 0);
            }
            return n;
        }
        case kPredFC:
        case kPredAC: {
            if (available < 8) {
                return 0;
            }
            const uint32_t len = loadLE32(f + 4);
            const size_t n = frameSize(8, len, available);
            if (n != 0 && len > 0) {
                sink.onVideoFrame(f + 8, len, 1);
            }
            return n;
        }
        case kAudioA0:
        case kAudioF0: {
            if (available < 8) {
                return 0;
            }
            const uint32_t len = loadLE16(f + 6);
            const size_t n = frameSize(8, len, available);
            if (n != 0 && len > 0) {
                sink.onAudioFrame(f + 8, len);
            }
            return n;
        }
        default:
            return available;  // FA, FE, AA, AE: not handed over
    }
}

// Trailing bytes that may begin a start code (a suffix of 00 00 01).
size_t startCodePrefix(const uint8_t* data, size_t n) {
    if (n >= 3 && data[n - 3] == 0 && data[n - 2] == 0 && data[n - 1] == 1) {
        return 3;
    }
    if (n >= 2 && data[n - 2] == 0 && data[n - 1] == 0) {
        return 2;
    }
    return n >= 1 && data[n - 1] == 0 ? 1 : 0;
}

}  // namespace

size_t parsePrivateFrames(const uint8_t* data, size_t used, CPrivateFrameSink& sink) {
    size_t pos = 0;
    while (pos < used) {
        const size_t left = used - pos;
        const size_t skip = findStartCode(data + pos, left);
        if (skip == left) {
            // No start code: drop the bytes, except a start code's first
            // bytes at the very end, which the next fragment completes.
            pos += left - startCodePrefix(data + pos, left);
            break;
        }
        const size_t consumed = handleFrame(data + pos + skip, left - skip, sink);
        pos += skip + consumed;
        if (consumed == 0) {
            break;
        }
    }
    return pos;
}

FragmentAction fragmentAction(uint8_t type) {
    switch (type) {
        case 1:
        case 17:
            return kFragmentFirst;
        case 0:
        case 16:
            return kFragmentMiddle;
        case 2:
        case 3:
        case 18:
        case 19:
        case 51:
            return kFragmentLast;
        default:
            return kFragmentIgnore;
    }
}

}  // namespace QELSDK
