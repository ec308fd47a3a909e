#include "platform/win32/PrivateProfile.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/CIniFile.h"

namespace {

// Serialises read-modify-write of ini files within the process.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}

// Largest prefix of text not above limit bytes that ends on a character boundary.
std::size_t CutUtf8(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::size_t n = CutUtf8(value, size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies NUL-separated entries with a final extra NUL.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t pos = 0;
    for (const auto& item : items) {
        if (pos + item.size() + 1 > size - 1) {
            // Cut: as much of this entry as fits, then the double terminator.
            std::size_t room = size - 2 > pos ? size - 2 - pos : 0;
            std::size_t n = CutUtf8(item, room);
            std::memcpy(buffer + pos, item.data(), n);
            for (std::size_t i = pos + n; i < size; ++i) {
                buffer[i] = '\0';
            }
            return size - 2;
        }
        std::memcpy(buffer + pos, item.data(), item.size());
        pos += item.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    return static_cast<DWORD>(pos == 0 ? 0 : pos);
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.pop_back();
    }
    return s;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR file) {
    win32::CIniFile ini;
    if (file != nullptr) {
        ini.Load(file);
    }
    if (section == nullptr) {
        return CopyList(ini.SectionNames(), buffer, size);
    }
    if (key == nullptr) {
        return CopyList(ini.KeyNames(section), buffer, size);
    }
    auto value = ini.Get(section, key);
    return CopyValue(value ? *value : TrimRight(defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    if (section == nullptr || key == nullptr || file == nullptr) {
        return static_cast<UINT>(defaultValue);
    }
    win32::CIniFile ini;
    ini.Load(file);
    auto value = ini.Get(section, key);
    if (!value) {
        return static_cast<UINT>(defaultValue);
    }
    const char* p = value->c_str();
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p++ == '-';
    }
    std::uint32_t result = 0;
    while (*p >= '0' && *p <= '9') {
        result = result * 10u + static_cast<std::uint32_t>(*p++ - '0');
    }
    return negative ? static_cast<UINT>(0u - result) : static_cast<UINT>(result);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr || file == nullptr) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WriteLock());
    win32::CIniFile ini;
    ini.Load(file);
    if (key == nullptr) {
        ini.RemoveSection(section);
    } else if (value == nullptr) {
        ini.RemoveKey(section, key);
    } else {
        ini.Set(section, key, value);
    }
    return ini.Save(file) ? TRUE : FALSE;
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
    win32::CIniFile ini;
    if (file != nullptr) {
        ini.Load(file);
    }
    std::vector<std::string> lines;
    if (section != nullptr) {
        for (const auto& k : ini.KeyNames(section)) {
            lines.push_back(k + "=" + *ini.Get(section, k));
        }
    }
    return CopyList(lines, buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file) {
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, file);
}
