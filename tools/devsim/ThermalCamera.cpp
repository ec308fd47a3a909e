#include "tools/devsim/ThermalCamera.h"

#include <cstring>

#include "bedrock/ByteOrder.h"

namespace devsim {

namespace {

constexpr float kRoom = 24.0F;
constexpr float kWarm = 45.5F;

float cellAt(const std::string& record, size_t cell) {
    const uint32_t bits = ORLEX::Bytes::loadLE32(record.data() + 4 + 4 * cell);
    float v = 0.0F;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void putCell(std::string* record, size_t cell, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    ORLEX::Bytes::storeLE32(&(*record)[4 + 4 * cell], bits);
}

}  // namespace

bool advanceThermalMatrix(std::string* record) {
    if (record->size() < 4) {
        return false;
    }
    const auto width = static_cast<int16_t>(ORLEX::Bytes::loadLE16(record->data()));
    const auto height = static_cast<int16_t>(ORLEX::Bytes::loadLE16(record->data() + 2));
    if (width < 1 || height < 1 ||
        4 + 4 * static_cast<size_t>(width) * static_cast<size_t>(height) > record->size()) {
        return false;
    }
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Where the spot is now: the first warm cell; a fresh record has none.
    size_t spot = cells;
    bool fresh = true;
    for (size_t i = 0; i < cells; ++i) {
        const float v = cellAt(*record, i);
        if (v != 0.0F) {
            fresh = false;
        }
        if (v == kWarm && spot == cells) {
            spot = i;
        }
        if (v != 0.0F && v != kRoom && v != kWarm && v != kWarm - 6.0F) {
            return false;  // a matrix seeded by hand stays as it is
        }
    }
    const int row = height / 2;
    int column = 0;
    if (!fresh && spot < cells) {
        column = (static_cast<int>(spot % static_cast<size_t>(width)) + 1) % width;
    }
    for (size_t i = 0; i < cells; ++i) {
        putCell(record, i, kRoom);
    }
    // The spot and a lukewarm cell below it.
    putCell(record, static_cast<size_t>(row) * width + column, kWarm);
    if (row + 1 < height) {
        putCell(record, static_cast<size_t>(row + 1) * width + column, kWarm - 6.0F);
    }
    return true;
}

}  // namespace devsim
