#pragma once

// GUIDs (class, interface, library and category ids) and their text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex when written,
// either case when read).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/ComTypes.h"

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using CLSID = GUID;
using IID = GUID;
using CATID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const GUID&;
using REFIID = const GUID&;
using REFCATID = const GUID&;
using LPCLSID = CLSID*;

COM_API bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b) {
    return !(a == b);
}
// An order for maps (by the bytes of the fields).
COM_API bool operator<(const GUID& a, const GUID& b);
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
#define IsEqualIID IsEqualGUID
#define IsEqualCLSID IsEqualGUID

constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr IID IID_NULL = GUID_NULL;
constexpr CLSID CLSID_NULL = GUID_NULL;

// Writes the text form into buffer (39 bytes with the NUL); returns the
// characters written including the NUL, 0 when the buffer is too small.
COM_API int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
// Reads the text form (braces required); NOERROR, or CO_E_CLASSSTRING for
// any other text (a null text included).
COM_API HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// The same for interface ids; E_INVALIDARG for a bad text.
COM_API HRESULT IIDFromString(LPCOLESTR text, IID* iid);

namespace com {

// The text form of guid.
COM_API std::string GuidToString(REFGUID guid);
// Reads the text form; false (out untouched) for anything else.
COM_API bool GuidFromString(std::string_view text, GUID& out);

}  // namespace com
