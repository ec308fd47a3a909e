#include "browserctl/pages/media/EncodingRecords.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "bedrock/CodePage.h"
#include "browserctl/pages/engine/FieldCodec.h"

namespace media {

namespace {

constexpr const char* kResolutionTexts[kResolutionCodes] = {
    "D1",  "HD1",  "1080N", "CIF",   "QCIF", "VGA",   "QVGA",  "SVCD",       "H3M",
    "H4M", "960H", "720P",  "1.3MP", "UXGA", "1080P", "WUXGA", "4MP",        "3MP",
    "5MP", "6MP",  "8MP",   "600W",  "800W", "4K",    "8K",    "2688*1520P",
};

// The n bytes at `at` of a record, or an empty span when they do not lie inside.
ConstSpan Slice(ConstSpan s, size_t at, size_t n) {
    return s.data && ORLEX::Bytes::inBounds(s.size, at, n) ? ConstSpan(s.data + at, n)
                                                           : ConstSpan();
}
Span Slice(Span s, size_t at, size_t n) {
    return s.Fits(at, n) ? Span{s.data + at, n} : Span{};
}

bool ValidChannel(int ch) {
    return ch >= 0 && ch < kMaxChannels;
}

size_t At(size_t base, int ch, size_t stride) {
    return base + static_cast<size_t>(ch) * stride;
}

}  // namespace

const char* ResolutionText(int code) {
    return code >= 0 && code < kResolutionCodes ? kResolutionTexts[code] : nullptr;
}

// ---- Spans ----

bool Span::Fits(size_t at, size_t n) const {
    return data && ORLEX::Bytes::inBounds(size, at, n);
}
uint32_t Span::U8(size_t at) const {
    return ConstSpan(*this).U8(at);
}
uint32_t Span::U16(size_t at) const {
    return ConstSpan(*this).U16(at);
}
uint32_t Span::U32(size_t at) const {
    return ConstSpan(*this).U32(at);
}
void Span::SetU8(size_t at, uint32_t v) const {
    if (Fits(at, 1)) {
        data[at] = static_cast<uint8_t>(v);
    }
}
void Span::SetU16(size_t at, uint32_t v) const {
    if (data) {
        ORLEX::Bytes::storeLE16(data, size, at, static_cast<uint16_t>(v));
    }
}
void Span::SetU32(size_t at, uint32_t v) const {
    if (data) {
        ORLEX::Bytes::storeLE32(data, size, at, v);
    }
}
uint32_t ConstSpan::U8(size_t at) const {
    return data && at < size ? data[at] : 0;
}
uint32_t ConstSpan::U16(size_t at) const {
    uint16_t v = 0;
    return data && ORLEX::Bytes::loadLE16(data, size, at, v) ? v : 0;
}
uint32_t ConstSpan::U32(size_t at) const {
    uint32_t v = 0;
    return data && ORLEX::Bytes::loadLE32(data, size, at, v) ? v : 0;
}

namespace {

// Copies n bytes from a const span into a span, both bounded.
void CopyBytes(Span to, size_t at, ConstSpan from, size_t fromAt, size_t n) {
    if (to.Fits(at, n) && from.data && ORLEX::Bytes::inBounds(from.size, fromAt, n)) {
        std::memmove(to.data + at, from.data + fromAt, n);
    }
}

// The fields every stream conversion carries, entry offset -> block offset
// (bytes; the bit rate separately as 16 bits).
struct ByteField {
    size_t entry;
    size_t block;
};
constexpr ByteField kStreamBytes[] = {
    {entry::kVideo, block::kVideo},         {entry::kControl, block::kControl},
    {entry::kFrameRate, block::kFrameRate}, {entry::kResolution, block::kResolution},
    {entry::kQuality, block::kQuality},     {entry::kAudio, block::kAudio},
    {entry::kIFrame, block::kIFrame},
};

// The settings of a stream without its extension (what a copy carries).
void SettingsToEntry(ConstSpan c, size_t b, Span e) {
    for (const ByteField& f : kStreamBytes) {
        e.SetU32(f.entry, c.U8(b + f.block));
    }
    e.SetU32(entry::kBitRate, c.U16(b + block::kBitRate));
}

// The colour block p (0, 1) of the channel record into command 87; withSection
// also carries the time section and the aperture (a save; a copy does not).
void ColourToAll(ConstSpan c, int ch, int p, Span a, bool withSection) {
    const size_t from = cr::kColour + static_cast<size_t>(p) * cr::kColourSize;
    const size_t to =
        At(all::kColours, ch, 2 * all::kColourSize) + static_cast<size_t>(p) * all::kColourSize;
    if (withSection) {
        CopyBytes(a, to, c, from, colour::kSection);
        a.SetU32(to + 48, c.U8(from + colour::kAperture));
    }
    a.SetU32(to + 28, c.U8(from + colour::kBrightness));
    a.SetU32(to + 32, c.U8(from + colour::kContrast));
    a.SetU32(to + 36, c.U8(from + colour::kSaturation));
    a.SetU32(to + 40, c.U8(from + colour::kHue));
    a.SetU32(to + 44, GainWord(c.U8(from + colour::kGainEnable), c.U8(from + colour::kGain)));
}

// Both title blocks: six u32 and the show byte (written as u32).
void TitlesToAll(ConstSpan c, int ch, Span a) {
    const size_t pairs[2][2] = {{cr::kTimeTitle, all::kTimeTitles},
                                {cr::kChannelTitle, all::kChannelTitles}};
    for (const auto& p : pairs) {
        const size_t to = At(p[1], ch, all::kTitleSize);
        CopyBytes(a, to, c, p[0], 24);
        a.SetU32(to + all::kTitleShow, c.U8(p[0] + cr::kTitleShow));
    }
}

// Regions 0..7 of the mask record and the count of shown ones.
void MaskToAll(ConstSpan m, int ch, Span a) {
    const size_t base = At(all::kMasks, ch, all::kMaskSize);
    a.SetU32(base, ShownMaskRegions(m));
    for (int r = 0; r < all::kMaskRegions; ++r) {
        const size_t to = base + 4 + static_cast<size_t>(r) * all::kMaskRegionSize;
        const size_t from = mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize;
        a.SetU32(to + 0, m.U32(from + mr::kWord));
        a.SetU32(to + 8, m.U32(from + 0));
        a.SetU32(to + 12, m.U32(from + 4));
        a.SetU32(to + 16, m.U32(from + 8));
        a.SetU32(to + 20, m.U32(from + 12));
        a.SetU32(to + 28, m.U8(from + mr::kShow));
    }
}

// The channel name into its 32 bytes of command 87. A name that ends inside
// them goes as it is; a longer one is cut at a character boundary so that
// its terminator fits.
void NameToAll(ConstSpan c, int ch, Span a) {
    const size_t at = At(all::kNames, ch, all::kNameSize);
    if (!a.Fits(at, all::kNameSize) || !c.data ||
        !ORLEX::Bytes::inBounds(c.size, cr::kName, cr::kNameSize)) {
        return;
    }
    const char* name = reinterpret_cast<const char*>(c.data + cr::kName);
    const size_t length = strnlen(name, cr::kNameSize);
    if (length < all::kNameSize) {
        CopyBytes(a, at, c, cr::kName, all::kNameSize);
        return;
    }
    const std::string utf8 = ORLEX::fromAnsi(std::string(name, length));
    const std::string cut = pages::EncodeCut(CString(utf8), true, all::kNameSize - 1);
    std::memset(a.data + at, 0, all::kNameSize);
    std::memcpy(a.data + at, cut.data(), std::min(cut.size(), all::kNameSize - 1));
}

}  // namespace

void EntryToBlock(ConstSpan e, Span c, size_t b, size_t x) {
    for (const ByteField& f : kStreamBytes) {
        c.SetU8(b + f.block, e.U32(f.entry));
    }
    c.SetU16(b + block::kBitRate, e.U32(entry::kBitRate));
    CopyBytes(c, x, e, entry::kExtension, cr::kExtensionSize);
}

void BlockToEntry(ConstSpan c, size_t b, size_t x, Span e) {
    SettingsToEntry(c, b, e);
    CopyBytes(e, entry::kExtension, c, x, cr::kExtensionSize);
}

uint32_t ShownMaskRegions(ConstSpan m) {
    uint32_t shown = 0;
    for (int r = 0; r < all::kMaskRegions; ++r) {
        if (m.U8(mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize + mr::kShow) != 0) {
            ++shown;
        }
    }
    return shown;
}

bool EncodeAllToWorking(ConstSpan a, int ch, Span c, Span m, Span d) {
    if (!ValidChannel(ch)) {
        return false;
    }
    CopyBytes(c, cr::kName, a, At(all::kNames, ch, all::kNameSize), all::kNameSize);
    EntryToBlock(Slice(a, At(all::kMainEntries, ch, kStreamEntrySize), kStreamEntrySize), c,
                 cr::kMain, cr::kMainExtension);
    for (int p = 0; p < 2; ++p) {
        const size_t from =
            At(all::kColours, ch, 2 * all::kColourSize) + static_cast<size_t>(p) * all::kColourSize;
        const size_t to = cr::kColour + static_cast<size_t>(p) * cr::kColourSize;
        CopyBytes(c, to, a, from, colour::kSection);
        c.SetU8(to + colour::kBrightness, a.U32(from + 28));
        c.SetU8(to + colour::kContrast, a.U32(from + 32));
        c.SetU8(to + colour::kSaturation, a.U32(from + 36));
        c.SetU8(to + colour::kHue, a.U32(from + 40));
        const uint32_t gain = a.U32(from + 44);
        c.SetU8(to + colour::kGainEnable, (gain >> 7) & 1u);
        c.SetU8(to + colour::kGain, gain & 0x7Fu);
        c.SetU8(to + colour::kAperture, a.U32(from + 48));
    }
    const size_t titles[2][2] = {{all::kTimeTitles, cr::kTimeTitle},
                                 {all::kChannelTitles, cr::kChannelTitle}};
    for (const auto& t : titles) {
        const size_t from = At(t[0], ch, all::kTitleSize);
        CopyBytes(c, t[1], a, from, 24);
        c.SetU8(t[1] + cr::kTitleShow, a.U32(from + all::kTitleShow));
    }
    const size_t mask = At(all::kMasks, ch, all::kMaskSize);
    m.SetU8(mr::kSetting, a.U32(mask));
    for (int r = 0; r < all::kMaskRegions; ++r) {
        const size_t from = mask + 4 + static_cast<size_t>(r) * all::kMaskRegionSize;
        const size_t to = mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize;
        m.SetU32(to + mr::kWord, a.U32(from + 0));
        m.SetU32(to + 0, a.U32(from + 8));
        m.SetU32(to + 4, a.U32(from + 12));
        m.SetU32(to + 8, a.U32(from + 16));
        m.SetU32(to + 12, a.U32(from + 20));
        m.SetU8(to + mr::kShow, a.U32(from + 28));
    }
    d.SetU8(sysinfo::kStandard, a.U8(all::kStandard));
    return true;
}

bool WorkingToEncodeAll(ConstSpan c, ConstSpan m, int ch, Span a) {
    if (!ValidChannel(ch)) {
        return false;
    }
    NameToAll(c, ch, a);
    BlockToEntry(c, cr::kMain, cr::kMainExtension,
                 Slice(a, At(all::kMainEntries, ch, kStreamEntrySize), kStreamEntrySize));
    ColourToAll(c, ch, 0, a, true);
    ColourToAll(c, ch, 1, a, true);
    TitlesToAll(c, ch, a);
    MaskToAll(m, ch, a);
    return true;
}

bool CopyToEncodeAll(ConstSpan c, ConstSpan m, int ch, Span a) {
    if (!ValidChannel(ch)) {
        return false;
    }
    const size_t entries[2][2] = {{all::kMainEntries, cr::kMain}, {all::kExtraEntries, cr::kExtra}};
    for (const auto& e : entries) {
        SettingsToEntry(c, e[1], Slice(a, At(e[0], ch, kStreamEntrySize), kStreamEntrySize));
    }
    ColourToAll(c, ch, 0, a, false);
    ColourToAll(c, ch, 1, a, false);
    TitlesToAll(c, ch, a);
    MaskToAll(m, ch, a);
    return true;
}

// ---- Abilities ----

EncodeAbility DecodeEncodeAbility(ConstSpan a) {
    EncodeAbility out;
    out.kindMask = static_cast<uint16_t>(a.U16(10));
    out.mainMask = a.U32(12);
    for (size_t i = 0; i < 32; ++i) {
        out.extraMasks[i] = a.U32(16 + 4 * i);
    }
    out.codecFlags = static_cast<uint8_t>(a.U8(145));
    out.rebootFlags = static_cast<uint8_t>(a.U8(146));
    return out;
}

AudioAbility DecodeAudioAbility(ConstSpan a) {
    AudioAbility out;
    const uint32_t flags = a.U8(4);
    out.captureVolume = (flags & 0x1u) != 0;
    out.volumeControls = (flags & 0x2u) != 0;
    out.mic = (flags & 0x4u) != 0;
    out.line = (flags & 0x8u) != 0;
    out.captureChannels = static_cast<uint8_t>(a.U8(5));
    out.twoVolumes = a.U8(7) == 2;
    out.noAudioMask = a.U32(8);
    return out;
}

uint32_t KindResolutionMask(ConstSpan a, int kind) {
    if (kind < 0 || kind > 3) {
        return 0;
    }
    uint32_t mask = 0;
    for (size_t r = 0; r < 32; ++r) {
        if ((a.U32(4 * r) >> kind) & 1u) {
            mask |= 1u << r;
        }
    }
    return mask;
}

}  // namespace media
