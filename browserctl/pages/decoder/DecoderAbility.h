#pragma once

// The decoder ability (ability 41, 24 bytes) as the decoder pages read it.

#include <cstddef>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"

namespace pages::decoder {

constexpr int kDecoderAbility = 41;
constexpr size_t kDecoderAbilitySize = 24;

struct DecoderAbility {
    bool answered = false;
    int decodeChannels = 0;  // u16 at 0
    uint16_t kinds = 0;      // u16 at 2: bit 0 kind 0, bit 1 kind 18
    uint8_t layout = 0;      // u8 at 8: bit 0 the newer page; 0 and 1 digital numbering
    int remoteRows = 0;      // u16 at 10, at most 32

    // Decode channels named as digital channels after the local ones.
    bool NamesMode() const { return answered && layout <= 1; }
    bool NewerPage() const { return (layout & 1) != 0; }
};

// answered: the query answered 1; bytes may be short (missing bytes read as 0).
KQ410_API DecoderAbility ParseDecoderAbility(bool answered, const uint8_t* bytes, size_t size);

}  // namespace pages::decoder
