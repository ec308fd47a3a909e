#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The byte length lives in the four bytes before the text.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);
constexpr UINT kMaxBytes = 256u << 20;

BSTR Allocate(const char* text, UINT bytes) {
    if (bytes > kMaxBytes) {
        return nullptr;
    }
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + 1));
    if (!block) {
        return nullptr;
    }
    std::uint32_t length = bytes;
    std::memcpy(block, &length, kPrefix);
    char* str = block + kPrefix;
    if (text) {
        std::memcpy(str, text, bytes);
    } else {
        std::memset(str, 0, bytes);
    }
    str[bytes] = '\0';
    return str;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    return text ? Allocate(text, static_cast<UINT>(std::strlen(text))) : nullptr;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT bytes) {
    return Allocate(text, bytes);
}

BSTR SysAllocStringByteLen(const char* text, UINT bytes) {
    return Allocate(text, bytes);
}

BSTR SysAllocString(const wchar_t* text) {
    if (!text) {
        return nullptr;
    }
    return com::BstrFromString(com::Utf8FromWide(text));
}

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
    if (!target) {
        return FALSE;
    }
    BSTR copy = SysAllocString(text);
    if (text && !copy) {
        return FALSE;
    }
    SysFreeString(*target);
    *target = copy;
    return TRUE;
}

void SysFreeString(BSTR text) {
    if (text) {
        std::free(text - kPrefix);
    }
}

UINT SysStringByteLen(BSTR text) {
    if (!text) {
        return 0;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, text - kPrefix, kPrefix);
    return length;
}

UINT SysStringLen(BSTR text) {
    UINT bytes = SysStringByteLen(text);
    UINT chars = 0;
    for (UINT i = 0; i < bytes; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++chars;
        }
    }
    return chars;
}

namespace com {

std::string StringFromBstr(BSTR text) {
    return text ? std::string(text, SysStringByteLen(text)) : std::string();
}

BSTR BstrFromString(std::string_view text) {
    if (text.size() > kMaxBytes) {
        return nullptr;
    }
    return Allocate(text.data(), static_cast<UINT>(text.size()));
}

std::wstring WideFromUtf8(std::string_view text) {
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : 3;
        bool ok = lead < 0x80 || (lead >> 3) != 0x1F;  // 0xF8.. never starts a sequence
        ok = ok && (lead & 0xC0) != 0x80 && i + extra < text.size();
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(text[i + k]);
            ok = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        ok = ok && c >= minimum[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (ok) {
            out += static_cast<wchar_t>(c);
            i += extra + 1;
        } else {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
        }
    }
    return out;
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace com

CComBSTR::CComBSTR(const CComBSTR& other)
    : m_str(other.m_str ? SysAllocStringLen(other.m_str, SysStringByteLen(other.m_str)) : nullptr) {
}

CComBSTR& CComBSTR::operator=(const CComBSTR& other) {
    if (this != std::addressof(other)) {
        Attach(other.m_str ? SysAllocStringLen(other.m_str, SysStringByteLen(other.m_str))
                           : nullptr);
    }
    return *this;
}

CComBSTR& CComBSTR::operator=(CComBSTR&& other) noexcept {
    if (this != std::addressof(other)) {
        SysFreeString(m_str);
        m_str = other.m_str;
        other.m_str = nullptr;
    }
    return *this;
}

BSTR* CComBSTR::operator&() {
    SysFreeString(m_str);
    m_str = nullptr;
    return &m_str;
}

BSTR CComBSTR::Detach() {
    BSTR s = m_str;
    m_str = nullptr;
    return s;
}

void CComBSTR::Attach(BSTR text) {
    if (text != m_str) {
        SysFreeString(m_str);
        m_str = text;
    }
}
