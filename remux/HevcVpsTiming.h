#pragma once

#include <cstdint>

namespace ORLEX {
namespace Media {

// Reads vps_timing_info of an H.265 video parameter set. data = the VPS after
// its two-byte NAL header, emulation prevention removed. True with the tick and
// time scale (frame rate = timeScale / numUnitsInTick) when timing is present.
bool readHevcVpsTiming(const unsigned char* data, int length, uint32_t& numUnitsInTick,
                       uint32_t& timeScale);

}  // namespace Media
}  // namespace ORLEX
