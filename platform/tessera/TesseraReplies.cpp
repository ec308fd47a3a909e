#include "platform/tessera/TesseraReplies.h"

#include <cstring>
#include <ctime>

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
            std::tm tm{};
            tm.tm_sec = static_cast<int>(d & 0x3F);
            tm.tm_min = static_cast<int>((d >> 6) & 0x3F);
            tm.tm_hour = static_cast<int>((d >> 12) & 0x1F);
            tm.tm_mday = static_cast<int>((d >> 17) & 0x1F);
            tm.tm_mon = static_cast<int>((d >> 22) & 0x0F) - 1;
            tm.tm_year = static_cast<int>(d >> 26) + 100;
            tm.tm_isdst = -1;
            out->timeStamp = static_cast<uint32_t>(::mktime(&tm));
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
