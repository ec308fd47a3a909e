#include "tools/devsim/EncodeSlices.h"

#include <cstddef>

namespace devsim {

namespace {

constexpr size_t kEncodeAllSize = 18364;

struct Slice {
    size_t base;
    size_t size;  // per channel
};
// Names, main entries, first extended entries, colour blocks, time titles,
// channel titles, mask blocks.
constexpr Slice kSlices[] = {{4, 32},    {1028, 52}, {2692, 52}, {4356, 112},
                             {7940, 32}, {8964, 32}, {9988, 260}};
// The font size and the channel it was written for.
constexpr Slice kFont = {18348, 8};

}  // namespace

void mergeChannelSlices(std::string* stored, const std::string& written, int ch) {
    if (ch < 0 || ch >= kEncodeChannels || stored->size() != kEncodeAllSize ||
        written.size() != kEncodeAllSize) {
        return;
    }
    const size_t c = static_cast<size_t>(ch);
    for (const Slice& s : kSlices) {
        stored->replace(s.base + c * s.size, s.size, written, s.base + c * s.size, s.size);
    }
    stored->replace(kFont.base, kFont.size, written, kFont.base, kFont.size);
}

}  // namespace devsim
