#pragma once

// One ini file in memory with the private-profile lookup rules: sections and
// keys compare case-blind (ASCII), the first of duplicate sections or keys
// wins, values are trimmed and lose one pair of enclosing quotes. Edits keep
// every other line of the file as it was. Not thread-safe; one owner.

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Win32Export.h"

namespace win32 {

class WIN32_API CIniFile {
public:
    // Reads the file; a file that is valid UTF-8 is taken as UTF-8, any other
    // as the ANSI code page. Returns false (and stays empty) when it cannot be read.
    bool Load(const std::string& path);
    // Parses text that is already UTF-8.
    void Parse(const std::string& utf8);
    // Writes the whole file in UTF-8 through a temporary file and a rename, so a
    // failed write leaves the old file intact. Returns false on failure.
    bool Save(const std::string& path) const;
    // The text the file would be saved as.
    std::string Text() const;

    // Value of key in section (first match), nullopt when missing.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    // Section names in file order (duplicates listed once, first spelling).
    std::vector<std::string> SectionNames() const;
    // Key names of the first matching section in file order (duplicates once).
    std::vector<std::string> KeyNames(const std::string& section) const;
    // Sets the first matching key, or adds it at the end of the section, or
    // adds the section at the end of the file.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Removes the first matching key; false when there was none.
    bool RemoveKey(const std::string& section, const std::string& key);
    // Removes the first matching section with its lines; false when there was none.
    bool RemoveSection(const std::string& section);

private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        std::string raw;    // the line as read (without line end)
        std::string name;   // section or key name, trimmed
        std::string value;  // key value, trimmed and unquoted
    };
    static Line Classify(const std::string& raw);
    // Index of the section header line, or -1.
    int FindSection(const std::string& section) const;
    // One past the last line of the section starting at header index.
    std::size_t SectionEnd(std::size_t header) const;

    std::vector<Line> m_lines;
    std::string m_eol = "\n";
    bool m_bom = false;
};

// ASCII case-blind equality, the profile functions' name comparison.
WIN32_API bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace win32
