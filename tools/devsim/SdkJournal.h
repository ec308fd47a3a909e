#pragma once

// The journal line of an SDK request: what the client asked for, before any check, in the
// words the README lists ("live ch=0 stream=2", "ptz ch=1 code=14 value=1 stop=0", ...).
// Empty for requests that are not journalled (keepalives, talk and upgrade data). Never
// carries a password.

#include <cstdint>
#include <string>

#include "platform/tessera/TesseraWire.h"

namespace devsim {

std::string describeRequest(const tessera::wire::Header& h, const std::string& payload);

// The six fields of a 24-byte SDK_TIME as sent, unchecked ("2026-12-01T10:00:00").
std::string timeText(const uint8_t* p);

}  // namespace devsim
