#pragma once

// Decoders of the device's reply payloads and events (the framing of TesseraWire.h). Each
// takes bytes from the peer as they came and either fills its output or refuses them; none
// reads past the given length. Private to the library.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/tessera/TesseraTypes.h"

namespace tessera {
namespace replies {

// A record answer copied into the caller's buffer: SDK_ERR_NONE with *retLen (may be null)
// set, or SDK_ERR_BUFFER_SMALL when it does not fit (nothing copied). out may be null only
// for an empty answer.
int copyRecord(const std::string& reply, void* out, int32_t size, int32_t* retLen);
// Exactly `size` bytes into out, else SDK_ERR_DEVICE.
int copyExact(const std::string& reply, void* out, size_t size);
// The device information of a login reply; the texts end in NUL within their fields.
bool deviceInfo(const std::string& reply, SDK_DEVICEINFO* out);
// A time record (24 bytes).
bool time(const std::string& reply, SDK_TIME* out);
// A file search answer: whole SDK_FILEINFO records; names end in NUL within their field.
bool fileList(const std::string& reply, std::vector<SDK_FILEINFO>* out);
// The u32 byte total of a stream start reply (0 when the reply has none).
uint32_t streamTotal(const std::string& reply);
// The lock state byte of a user (one byte).
bool lockState(const std::string& reply, uint8_t* locked);

// Events.
struct StreamData {
    uint32_t streamId = 0;
    uint32_t type = 0;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};
bool streamData(const uint8_t* data, size_t len, StreamData* out);
bool streamEnd(const uint8_t* data, size_t len, uint32_t* streamId);
struct Alarm {
    uint32_t type = 0;
    const uint8_t* payload = nullptr;
    size_t length = 0;
};
bool alarm(const uint8_t* data, size_t len, Alarm* out);
// Upgrade progress: total and count as fUpgradeCallBack takes them.
bool upgradeProgress(const uint8_t* data, size_t len, int32_t* total, int32_t* count);
// An analysis overlay report of a channel: three values.
bool analysis(const uint8_t* data, size_t len, uint32_t* channel, int32_t values[3]);

// A calendar time as seconds since 1970-01-01 00:00 of the same calendar, and back: pure
// arithmetic on the fields (no time zone; the device's dates are its local time).
int64_t calendarSeconds(const SDK_TIME& t);
SDK_TIME calendarTime(int64_t seconds);

// The frame information of one device-format packet: a key frame header (00 00 01 AD) says
// kind, codec, rate and size; other video frames keep the last key frame's values.
// False for bytes that are not one of the device's frames.
bool frameInfo(const uint8_t* data, size_t len, const SDK_FRAMEINFO& lastVideo, SDK_FRAMEINFO* out);

}  // namespace replies
}  // namespace tessera
