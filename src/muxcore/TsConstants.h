#pragma once

// The numbers of the MPEG-2 transport stream that every reader and writer of
// it shares (ISO/IEC 13818-1).

namespace ORLEX {
namespace Media {

constexpr int TS_PACKET_SIZE = 188;
constexpr int TS_SYNC_BYTE = 0x47;
// Bytes behind the 4-byte packet header.
constexpr int TS_PAYLOAD_SIZE = TS_PACKET_SIZE - 4;
constexpr int PAT_PID = 0x0000;

}  // namespace Media
}  // namespace ORLEX
