#pragma once

#include <cstdint>

#include "framesplit/DhFrameInfo.h"

namespace framesplit {

// Fills year..second from the frame date word (bits 0-5 second, 6-11 minute,
// 12-16 hour, 17-21 day, 22-25 month, 26-31 year - 2000) and timeStamp from
// their conversion to local time.
void setFrameDate(DH_FRAME_INFO& rec, uint32_t dateWord);
// The same without timeStamp.
void setFrameDateFields(DH_FRAME_INFO& rec, uint32_t dateWord);

// The date word of a local time; the year field is (year - 2000) modulo 64.
uint32_t makeDateWord(int year, int month, int day, int hour, int minute, int second);

// Local seconds since 1970 of a date (normalised like mktime), low 32 bits.
int32_t localSeconds(int year, int month, int day, int hour, int minute, int second);

// Sets samplesPerSecond from the audio rate code (unknown codes: 8000) and
// bitsPerSample from rec.encode (8 for codecs 7 and 30, else 16).
void setAudioRate(DH_FRAME_INFO& rec, unsigned code);
// Marks rec an audio frame of the given codec (31: two channels, else one)
// and sets its rate as setAudioRate does.
void setAudioFrame(DH_FRAME_INFO& rec, unsigned encode, unsigned rateCode);

}  // namespace framesplit
