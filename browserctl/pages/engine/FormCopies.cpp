#include "browserctl/pages/engine/FormCopies.h"

#include <cstring>
#include <string>

#include "bedrock/CodePage.h"

namespace pages {

namespace {

FieldRef At(const RecordAt& records, const FieldSpec& f, int repeat, int stride) {
    FieldRef r;
    std::pair<uint8_t*, size_t> rec = records(f.record);
    r.record = rec.first;
    r.recordSize = rec.first ? rec.second : 0;
    r.offset =
        static_cast<size_t>(f.offset) + static_cast<size_t>(repeat) * static_cast<size_t>(stride);
    r.type = f.type;
    r.size = f.size;
    return r;
}

// The longest prefix of UTF-8 bytes that ends on a character boundary within max.
size_t Utf8Cut(const std::string& bytes, size_t max) {
    size_t n = max;
    while (n > 0 && n < bytes.size() && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

}  // namespace

void CopyTextField(const FieldRef& from, FieldRef& to) {
    if (!from.Valid() || !to.Valid() || !IsTextType(from.type) || !IsTextType(to.type)) {
        return;
    }
    const size_t room = static_cast<size_t>(to.size);
    uint8_t* out = to.Bytes();
    // A field that fits goes over byte for byte (a round trip keeps every byte).
    if (static_cast<size_t>(from.size) <= room) {
        std::memmove(out, from.Bytes(), static_cast<size_t>(from.size));
        std::memset(out + from.size, 0, room - static_cast<size_t>(from.size));
        return;
    }
    const char* p = reinterpret_cast<const char*>(from.Bytes());
    const void* zero = std::memchr(p, 0, static_cast<size_t>(from.size));
    std::string text(p, zero ? static_cast<size_t>(static_cast<const char*>(zero) - p)
                             : static_cast<size_t>(from.size));
    if (text.size() > room) {
        if (to.type == kFieldUtf8) {
            text.resize(Utf8Cut(text, room));
        } else {
            text = EncodeCut(CString(ORLEX::fromAnsi(text)), true, room);
        }
    }
    std::memset(out, 0, room);
    std::memcpy(out, text.data(), text.size());
}

void FillTextField(FieldRef& to, const CString& text) {
    const std::string& bytes = text.str();
    FieldRef from{const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(bytes.c_str())),
                  bytes.size() + 1, 0, kFieldUtf8, static_cast<int>(bytes.size()) + 1};
    CopyTextField(from, to);
}

void ApplyFormCopies(Span<FormCopy> copies, const RecordAt& records, CopyWay way) {
    for (const FormCopy& c : copies) {
        for (int i = 0; i < c.count; ++i) {
            FieldRef newer = At(records, c.newer, i, c.newerStride);
            FieldRef older = At(records, c.older, i, c.olderStride);
            const FieldRef& from = way == CopyWay::ToOlder ? newer : older;
            FieldRef& to = way == CopyWay::ToOlder ? older : newer;
            if (!from.Valid() || !to.Valid()) {
                continue;
            }
            if (IsTextType(from.type)) {
                CopyTextField(from, to);
            } else {
                FieldFromInt(to, FieldToInt(from));
            }
        }
    }
}

}  // namespace pages
