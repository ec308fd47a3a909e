#pragma once

// The shared-strings table of a workbook: the texts that cells of type "s"
// name by index. Texts written by the server are appended (or an equal plain
// item is reused); the items already there, rich text included, are saved
// unchanged, so every index stays valid.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/office/OfficeExport.h"

namespace office {

class OFFICE_API XlsxSharedStrings {
public:
    // Reads the table part. False with error when it is no well-formed part.
    bool load(const std::string& xml, std::string& error);

    uint32_t count() const { return static_cast<uint32_t>(m_texts.size()); }
    // The plain text of an item (runs joined, phonetic runs left out).
    const std::string& text(uint32_t index) const { return m_texts[index]; }
    // The index of an item holding exactly this plain text; appends one when
    // none does.
    uint32_t add(const std::string& text);

    bool modified() const { return m_texts.size() > m_originalCount; }
    // The table to store: `original` (the text load read, empty when the
    // workbook had no table) with the appended items.
    std::string save(const std::string& original) const;
    // The saved table is the new original.
    void markSaved() { m_originalCount = m_texts.size(); }

private:
    friend class SharedStringsReader;
    friend class SharedStringsWriter;

    void writeItems(class XmlCopierAccess& out) const;

    std::vector<std::string> m_texts;
    std::unordered_map<std::string, uint32_t> m_plain;  // plain items by text
    size_t m_originalCount = 0;
};

}  // namespace office
