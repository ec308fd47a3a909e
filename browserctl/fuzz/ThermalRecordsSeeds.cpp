// Seeds of the thermal records fuzz target: a 4 x 2 matrix with two
// rectangles, a 32 x 24 matrix, an oversized header and an empty region record.

#include <cstdint>
#include <cstring>
#include <string>

#include "testing/SeedWriter.h"

namespace {

void Put16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

std::string Seed(uint16_t w, uint16_t h, size_t cells, bool rectangles) {
    std::string matrix(4 + 4 * cells, '\0');
    Put16(matrix, 0, w);
    Put16(matrix, 2, h);
    for (size_t i = 0; i < cells; ++i) {
        const float t = 20.0F + static_cast<float>(i % 7);
        std::memcpy(&matrix[4 + 4 * i], &t, sizeof t);
    }
    std::string regions(680, '\0');
    if (rectangles) {
        regions[8] = 1;
        const uint16_t rects[] = {1, 1, 321, 241, 321, 241, 641, 481};
        for (size_t k = 0; k < 8; ++k) {
            Put16(regions, 96 + 2 * k, rects[k]);
        }
    }
    std::string out(2, '\0');
    Put16(out, 0, static_cast<uint16_t>(matrix.size()));
    return out + matrix + regions;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(Seed(4, 2, 8, true));
        w.add(Seed(32, 24, 768, true));
        w.add(Seed(200, 200, 4, false));
        w.add(Seed(3, 1, 3, false));
    });
}
