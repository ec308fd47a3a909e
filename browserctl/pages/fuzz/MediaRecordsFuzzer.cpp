// The encoding page's record decoders over device answers of any length and
// contents: the first byte picks a channel (and, for the extended kinds, a
// kind), the rest is the record. Every conversion runs both ways over
// records of the device's sizes and over records cut to the input's length.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/pages/media/DialogRecords.h"
#include "browserctl/pages/media/EncodingInput.h"
#include "browserctl/pages/media/EncodingRecords.h"

namespace {

using namespace media;

// The input copied into a record of size bytes (zero-padded or cut).
std::vector<uint8_t> Sized(const uint8_t* data, size_t size, size_t want) {
    std::vector<uint8_t> r(want, 0);
    for (size_t i = 0; i < want && i < size; ++i) {
        r[i] = data[i];
    }
    return r;
}

Span S(std::vector<uint8_t>& v) {
    return Span{v.data(), v.size()};
}
ConstSpan C(const std::vector<uint8_t>& v) {
    return ConstSpan(v.data(), v.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const int ch = static_cast<int>(data[0] % 40) - 4;  // a few outside 0..31
    ++data;
    --size;
    std::vector<uint8_t> input(data, data + size);

    // Commands 87, 3, 17 and 1 at their sizes and cut to the input.
    std::vector<uint8_t> all = Sized(data, size, kEncodeAllSize);
    std::vector<uint8_t> channel = Sized(data, size, kChannelRecordSize);
    std::vector<uint8_t> mask = Sized(data, size, kMaskRecordSize);
    std::vector<uint8_t> system = Sized(data, size, kSystemInfoSize);
    EncodeAllToWorking(C(all), ch, S(channel), S(mask), S(system));
    WorkingToEncodeAll(C(channel), C(mask), ch, S(all));
    CopyToEncodeAll(C(channel), C(mask), ch, S(all));
    EncodeAllToWorking(C(input), ch, S(input), S(input), S(input));
    WorkingToEncodeAll(C(input), C(input), ch, S(input));
    CopyToEncodeAll(C(input), C(input), ch, S(input));
    EntryToBlock(C(input), S(channel), cr::kExtra, cr::kExtraExtension);
    BlockToEntry(C(input), cr::kMain, cr::kMainExtension, S(input));
    ShownMaskRegions(C(input));

    // Abilities 55, 61 and 131.
    EncodeAbility e = DecodeEncodeAbility(C(input));
    (void)e;
    AudioAbility a = DecodeAudioAbility(C(input));
    (void)a;
    KindResolutionMask(C(input), ch & 3);
    ResolutionText(ch);

    // Commands 0x800001a9, 104 and 103.
    auto rows = SplitExOsdRows(input.data(), input.size());
    std::vector<uint8_t> osd(kExOsdSize, 0);
    JoinExOsdRows(rows, ch, osd.data(), osd.size());
    for (const std::string& row : rows) {
        CutExOsdRow(row);
    }
    AudioSettings s = DecodeAudioSettings(input.data(), input.size());
    EncodeAudioSettings(s, input.data(), input.size());
    std::string name = ChannelNameAt(input.data(), input.size(), ch);
    SetChannelNameAt(input.data(), input.size(), ch, name + name);

    // The advice over the record's bytes as a resolution text and frame rate.
    std::string text(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
    RecommendBitRate(text, size > 1 ? data[1] % 31 : 25, ch & 1, (ch & 2) != 0);
    int value = 0;
    NormaliseBitRateText(&text, &value);
    NormaliseIFrameText(&text, 2, &value);
    return 0;
}
