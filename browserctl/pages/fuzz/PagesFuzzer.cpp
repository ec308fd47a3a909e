// The field codec and every registered page description over records of any
// length and contents. The input: a mode byte; in codec mode, a count of
// field triples (offset, type, size) and the record; in description mode, a
// length byte per record (times 8) and the bytes the records are cut from.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/engine/RecordDecoder.h"

namespace {

void FuzzCodec(const uint8_t* data, size_t size) {
    if (size < 1) {
        return;
    }
    size_t fields = data[0] % 17;
    size_t head = 1 + 3 * fields;
    if (size < head) {
        return;
    }
    std::vector<uint8_t> record(data + head, data + size);
    for (size_t i = 0; i < fields; ++i) {
        const uint8_t* t = data + 1 + 3 * i;
        pages::FieldRef f{record.data(), record.size(), t[0], t[1] % 16, t[2]};
        CString text = pages::FieldToText(f);
        int value = pages::FieldToInt(f);
        pages::FieldFromText(f, text);
        pages::FieldFromInt(f, value);
        // An arbitrary text (the record's bytes, repaired) stored into the field.
        std::string bytes(record.begin(), record.end());
        pages::FieldFromText(f, CString(bytes.substr(0, bytes.find('\0'))));
        pages::EncodeCut(text, (t[1] & 0x10) != 0, t[2]);
    }
}

void FuzzDescriptions(const uint8_t* data, size_t size) {
    const pages::PageRegistry& registry = pages::PageRegistry::Instance();
    for (int id : registry.Ids()) {
        const pages::PageEntry* e = registry.Find(id);
        if (!e || !e->description) {
            continue;
        }
        const pages::PageDescription& d = *e->description;
        std::vector<std::vector<uint8_t>> records;
        size_t at = 0;
        for (int r = 0; r < d.records.count && at < size; ++r) {
            size_t want = static_cast<size_t>(data[at++]) * 8;
            size_t n = want < size - at ? want : size - at;
            records.emplace_back(data + at, data + at + n);
            at += n;
        }
        for (bool newer : {false, true}) {
            std::vector<std::vector<uint8_t>> copy = records;
            pages::DecodeRecords(d, copy, newer);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    if (data[0] & 1) {
        FuzzCodec(data + 1, size - 1);
    } else {
        FuzzDescriptions(data + 1, size - 1);
    }
    return 0;
}
