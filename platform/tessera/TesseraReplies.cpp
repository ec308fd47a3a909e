#include "platform/tessera/TesseraReplies.h"

#include <cstring>

#include "bedrock/ByteOrder.h"

namespace tessera {
namespace replies {

using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE32;

int copyRecord(const std::string& reply, void* out, int32_t size, int32_t* retLen) {
    if (size < 0 || reply.size() > static_cast<size_t>(size) || (!out && !reply.empty())) {
        return SDK_ERR_BUFFER_SMALL;
    }
    if (!reply.empty()) {
        std::memcpy(out, reply.data(), reply.size());
    }
    if (retLen) {
        *retLen = static_cast<int32_t>(reply.size());
    }
    return SDK_ERR_NONE;
}

int copyExact(const std::string& reply, void* out, size_t size) {
    if (reply.size() != size) {
        return SDK_ERR_DEVICE;
    }
    std::memcpy(out, reply.data(), size);
    return SDK_ERR_NONE;
}

bool deviceInfo(const std::string& reply, SDK_DEVICEINFO* out) {
    if (reply.size() < sizeof(SDK_DEVICEINFO)) {
        return false;
    }
    std::memcpy(out, reply.data(), sizeof(SDK_DEVICEINFO));
    out->serialNumber[sizeof out->serialNumber - 1] = 0;
    out->reserved1[sizeof out->reserved1 - 1] = 0;
    out->reserved2[sizeof out->reserved2 - 1] = 0;
    return true;
}

bool time(const std::string& reply, SDK_TIME* out) {
    if (reply.size() != sizeof(SDK_TIME)) {
        return false;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(reply.data());
    int32_t* f[6] = {&out->year, &out->month, &out->day, &out->hour, &out->minute, &out->second};
    for (int i = 0; i < 6; ++i) {
        *f[i] = static_cast<int32_t>(loadLE32(p + 4 * i));
    }
    return true;
}

bool fileList(const std::string& reply, std::vector<SDK_FILEINFO>* out) {
    if (reply.size() % sizeof(SDK_FILEINFO) != 0) {
        return false;
    }
    out->assign(reply.size() / sizeof(SDK_FILEINFO), SDK_FILEINFO{});
    if (!reply.empty()) {
        std::memcpy(out->data(), reply.data(), reply.size());
    }
    for (auto& f : *out) {
        f.fileName[sizeof f.fileName - 1] = 0;
    }
    return true;
}

uint32_t streamTotal(const std::string& reply) {
    return reply.size() >= 4 ? loadLE32(reinterpret_cast<const uint8_t*>(reply.data())) : 0;
}

bool lockState(const std::string& reply, uint8_t* locked) {
    if (reply.size() != 1) {
        return false;
    }
    *locked = static_cast<uint8_t>(reply[0]);
    return true;
}

bool streamData(const uint8_t* data, size_t len, StreamData* out) {
    if (len < 8) {
        return false;
    }
    out->streamId = loadLE32(data);
    out->type = loadLE32(data + 4);
    out->bytes = data + 8;
    out->length = len - 8;
    return true;
}

bool streamEnd(const uint8_t* data, size_t len, uint32_t* streamId) {
    if (len < 4) {
        return false;
    }
    *streamId = loadLE32(data);
    return true;
}

bool alarm(const uint8_t* data, size_t len, Alarm* out) {
    if (len < 4) {
        return false;
    }
    out->type = loadLE32(data);
    out->payload = data + 4;
    out->length = len - 4;
    return true;
}

bool upgradeProgress(const uint8_t* data, size_t len, int32_t* total, int32_t* count) {
    if (len != 8) {
        return false;
    }
    *total = static_cast<int32_t>(loadLE32(data));
    *count = static_cast<int32_t>(loadLE32(data + 4));
    return true;
}

bool analysis(const uint8_t* data, size_t len, uint32_t* channel, int32_t values[3]) {
    if (len != 16) {
        return false;
    }
    *channel = loadLE32(data);
    for (int i = 0; i < 3; ++i) {
        values[i] = static_cast<int32_t>(loadLE32(data + 4 + 4 * i));
    }
    return true;
}

namespace {

// Days since 1970-01-01 of a civil date, and back (the proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp + (mp < 10 ? 3 : -9);
    *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

}  // namespace

int64_t calendarSeconds(const SDK_TIME& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400 + int64_t{t.hour} * 3600 +
           int64_t{t.minute} * 60 + t.second;
}

SDK_TIME calendarTime(int64_t seconds) {
    const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const int64_t rest = seconds - days * 86400;
    int64_t y = 0, m = 0, d = 0;
    civilFromDays(days, &y, &m, &d);
    return SDK_TIME{static_cast<int32_t>(y),
                    static_cast<int32_t>(m),
                    static_cast<int32_t>(d),
                    static_cast<int32_t>(rest / 3600),
                    static_cast<int32_t>(rest % 3600 / 60),
                    static_cast<int32_t>(rest % 60)};
}

bool frameInfo(const uint8_t* data, size_t len, const SDK_FRAMEINFO& lastVideo,
               SDK_FRAMEINFO* out) {
    if (len < 8 || data[0] != 0 || data[1] != 0 || data[2] != 1) {
        return false;
    }
    switch (data[3]) {
        case 0xAD: {  // key frame: rate, codec, size and date
            if (len < 20) {
                return false;
            }
            *out = SDK_FRAMEINFO{};
            out->mediaType = 0;
            out->frameType = 0;
            out->encodeType = data[6] == 1 ? 3 : 0;
            out->frameRate = static_cast<uint8_t>(data[5] & 0x1F);
            out->width = static_cast<uint16_t>(loadLE16(data + 8) * 8);
            out->height = static_cast<uint16_t>(loadLE16(data + 10) * 8);
            const uint32_t d = loadLE32(data + 12);
            const SDK_TIME t{
                static_cast<int32_t>(d >> 26) + 2000,   static_cast<int32_t>((d >> 22) & 0x0F),
                static_cast<int32_t>((d >> 17) & 0x1F), static_cast<int32_t>((d >> 12) & 0x1F),
                static_cast<int32_t>((d >> 6) & 0x3F),  static_cast<int32_t>(d & 0x3F)};
            out->timeStamp = static_cast<uint32_t>(calendarSeconds(t));
            return true;
        }
        case 0xAC:  // other video frame
            *out = lastVideo;
            out->mediaType = 0;
            out->frameType = 1;
            return true;
        case 0xA0:  // audio
            *out = SDK_FRAMEINFO{};
            out->mediaType = 1;
            out->frameType = 3;
            out->encodeType = data[4];
            return true;
        default:
            return false;
    }
}

}  // namespace replies
}  // namespace tessera
