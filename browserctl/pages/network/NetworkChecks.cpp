#include "browserctl/pages/network/NetworkChecks.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/FieldCodec.h"

namespace pages {

bool AddressSettingsOk(uint32_t address, uint32_t mask, uint32_t gateway) {
    if ((address & 0xFF) == 0xFF) {
        return false;
    }
    // Contiguous from the top: the inverted mask plus one is a power of two.
    const uint32_t rest = ~mask;
    if ((rest & (rest + 1)) != 0) {
        return false;
    }
    return (address & mask) == (gateway & mask);
}

bool PortsDistinct(int tcp, int http, int udp) {
    return tcp != http && tcp != udp && http != udp;
}

bool MailAddressOk(const CString& text) {
    const std::string& s = text.str();
    if (s.empty()) {
        return true;
    }
    // Positions in characters: count the bytes that start one.
    int characters = 0;
    int at = -1;
    for (char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {
            continue;
        }
        if (c == '@' && at < 0) {
            at = characters;
        }
        ++characters;
    }
    return characters >= 3 && at > 0 && at < characters - 1;
}

int AnsiToUtf8Measure(const std::string& bytes) {
    int n = 0;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 128) {
            n += 1;
            i += 1;
        } else {
            n += 3;
            i += 2;
        }
    }
    return n;
}

int EntryCount(const uint8_t* record, size_t size, const EntryTable& t) {
    uint32_t count = 0;
    if (!record || !ORLEX::Bytes::loadLE32(record, size, t.countOffset, count)) {
        return 0;
    }
    uint32_t limit = static_cast<uint32_t>(t.maxEntries);
    if (size < t.firstEntry) {
        return 0;
    }
    const size_t room = (size - t.firstEntry) / t.entrySize;
    if (room < limit) {
        limit = static_cast<uint32_t>(room);
    }
    return static_cast<int>(count < limit ? count : limit);
}

int FindEntryByType(const uint8_t* record, size_t size, const EntryTable& t, size_t typeOffset,
                    int type) {
    const int n = EntryCount(record, size, t);
    for (int i = 0; i < n; ++i) {
        uint32_t v = 0;
        if (ORLEX::Bytes::loadLE32(record, size, t.firstEntry + t.entrySize * i + typeOffset, v) &&
            static_cast<int32_t>(v) == type) {
            return i;
        }
    }
    return -1;
}

std::vector<CString> EntryNames(const uint8_t* record, size_t size, const EntryTable& t,
                                size_t nameOffset, int nameSize) {
    std::vector<CString> out;
    const int n = EntryCount(record, size, t);
    for (int i = 0; i < n; ++i) {
        FieldRef f{const_cast<uint8_t*>(record), size, t.firstEntry + t.entrySize * i + nameOffset,
                   kFieldUtf8, nameSize};
        out.push_back(FieldToText(f));
    }
    return out;
}

}  // namespace pages
