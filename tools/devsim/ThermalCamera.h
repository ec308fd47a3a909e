#pragma once

// The thermal camera's temperature matrix (configuration command 244: i16
// width, i16 height, then width x height 32-bit floats row by row): a
// device seeded with a width and a height (and no temperatures) answers a
// room at 24.0 degrees with a warm spot of 45.5 that moves one column on
// every read.

#include <cstdint>
#include <string>

namespace devsim {

constexpr uint32_t kThermalMatrixCommand = 244;

// Moves the warm spot of record (generating the room on the first read).
// False (record unchanged) when the record holds no usable matrix or its
// temperatures are not the simulator's.
bool advanceThermalMatrix(std::string* record);

}  // namespace devsim
