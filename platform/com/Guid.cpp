#include "platform/com/Guid.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <tuple>

bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

bool operator<(const GUID& a, const GUID& b) {
    if (std::tie(a.Data1, a.Data2, a.Data3) != std::tie(b.Data1, b.Data2, b.Data3)) {
        return std::tie(a.Data1, a.Data2, a.Data3) < std::tie(b.Data1, b.Data2, b.Data3);
    }
    return std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
    std::string text = com::GuidToString(guid);
    if (!buffer || size < static_cast<int>(text.size()) + 1) {
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size()) + 1;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (!text || !clsid || !com::GuidFromString(text, *clsid)) {
        return CO_E_CLASSSTRING;
    }
    return NOERROR;
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
    if (!text || !iid || !com::GuidFromString(text, *iid)) {
        return E_INVALIDARG;
    }
    return NOERROR;
}

namespace com {

std::string GuidToString(REFGUID g) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

namespace {

// Reads `digits` hex digits at text[pos]; false when one is not hex.
bool ReadHex(std::string_view text, std::size_t pos, int digits, std::uint32_t& out) {
    const char* first = text.data() + pos;
    const char* last = first + digits;
    auto [ptr, ec] = std::from_chars(first, last, out, 16);
    return ec == std::errc() && ptr == last;
}

}  // namespace

bool GuidFromString(std::string_view text, GUID& out) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-') {
        return false;
    }
    GUID g{};
    std::uint32_t v = 0;
    if (!ReadHex(text, 1, 8, v)) {
        return false;
    }
    g.Data1 = v;
    if (!ReadHex(text, 10, 4, v)) {
        return false;
    }
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!ReadHex(text, 15, 4, v)) {
        return false;
    }
    g.Data3 = static_cast<std::uint16_t>(v);
    const std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, bytePos[i], 2, v)) {
            return false;
        }
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    out = g;
    return true;
}

}  // namespace com
