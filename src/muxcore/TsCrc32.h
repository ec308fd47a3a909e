#pragma once

#include <cstdint>

#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// CRC-32/MPEG-2 of PSI sections: polynomial 0x04C11DB7, initial value
// 0xFFFFFFFF, MSB first, no final complement ("123456789" -> 0x0376E6E7).
MUXCORE_API uint32_t tsCrc32(const unsigned char* data, int count);

}  // namespace Media
}  // namespace ORLEX
