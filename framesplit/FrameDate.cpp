#include "framesplit/FrameDate.h"

#include <ctime>

namespace framesplit {

int32_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::mktime(&t))));
}

void setFrameDate(DH_FRAME_INFO& rec, uint32_t w) {
    setFrameDateFields(rec, w);
    rec.timeStamp = localSeconds(rec.year, rec.month, rec.day, rec.hour, rec.minute, rec.second);
}

void setFrameDateFields(DH_FRAME_INFO& rec, uint32_t w) {
    rec.second = static_cast<int32_t>(w & 0x3F);
    rec.minute = static_cast<int32_t>((w >> 6) & 0x3F);
    rec.hour = static_cast<int32_t>((w >> 12) & 0x1F);
    rec.day = static_cast<int32_t>((w >> 17) & 0x1F);
    rec.month = static_cast<int32_t>((w >> 22) & 0x0F);
    rec.year = static_cast<int32_t>(w >> 26) + 2000;
}

uint32_t makeDateWord(int year, int month, int day, int hour, int minute, int second) {
    return (uint32_t(second) & 0x3F) | (uint32_t(minute) & 0x3F) << 6 |
           (uint32_t(hour) & 0x1F) << 12 | (uint32_t(day) & 0x1F) << 17 |
           (uint32_t(month) & 0x0F) << 22 | (uint32_t((year - 2000) % 64) & 0x3F) << 26;
}

void setAudioRate(DH_FRAME_INFO& rec, unsigned code) {
    static const int32_t kRates[] = {4000, 8000, 11025, 16000, 20000, 22050, 32000, 44100, 48000};
    rec.samplesPerSecond = code >= 1 && code <= 9 ? kRates[code - 1] : 8000;
    rec.bitsPerSample = rec.encode == 7 || rec.encode == 30 ? 8 : 16;
}

void setAudioFrame(DH_FRAME_INFO& rec, unsigned encode, unsigned rateCode) {
    rec.type = 2;
    rec.encode = static_cast<int32_t>(encode);
    rec.channels = rec.encode == 31 ? 2 : 1;
    setAudioRate(rec, rateCode);
}

}  // namespace framesplit
