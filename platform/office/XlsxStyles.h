#pragma once

// The cell styles of a workbook (its styles part): which number format each
// cell style has, and new cell styles that differ from an existing one only
// in the number format. Saving keeps the part as it was and adds the new
// styles and format codes at the ends of their lists.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/office/OfficeExport.h"

namespace office {

class OFFICE_API XlsxStyles {
public:
    // Reads the styles part. False with error when it is no well-formed part.
    bool load(const std::string& xml, std::string& error);
    // The styles part of a new workbook: one font, the two required fills,
    // one border and the default cell style.
    static std::string defaultPart();

    // Number of cell styles (at least 1: style 0 exists even when the part has none).
    uint32_t count() const { return static_cast<uint32_t>(m_xfs.size()); }
    // Number format id and code of a cell style (style 0 for unknown indexes).
    uint32_t formatId(uint32_t style) const;
    std::string formatCode(uint32_t style) const;
    // True when numbers of this style are dates; when its format is "@".
    bool isDate(uint32_t style) const;
    bool isText(uint32_t style) const;

    // The index of a cell style equal to `style` but with the number format
    // `code` (a built-in format's code, or a code of the workbook's own);
    // adds the style and the format when the workbook has none such.
    uint32_t withFormat(uint32_t style, const std::string& code);

    // True once withFormat added something.
    bool modified() const { return m_xfs.size() > m_baseXfs || !m_addedFormatIds.empty(); }
    // The part `original` (the text load read) with the additions.
    std::string save(const std::string& original) const;
    // The saved part is the new original: nothing counts as added any more.
    void markSaved();

private:
    struct Xf {
        uint32_t formatId = 0;
        // Every attribute but the number format's, and the child elements
        // (alignment, protection) as written, so a copy keeps them.
        std::map<std::string, std::string> attributes;
        std::vector<std::pair<std::string, std::map<std::string, std::string>>> children;
        bool isDate = false;
        bool isText = false;
    };
    friend class StylesReader;
    friend class StylesWriter;

    void classify(Xf& xf) const;
    // The id of a number format code, adding the code when the workbook lacks it.
    uint32_t formatIdOf(const std::string& code);
    // Attributes and children of xf as one text, for finding equal styles.
    static std::string shapeOf(const Xf& xf);

    std::map<uint32_t, std::string> m_formatCodes;  // the workbook's own codes by id
    std::vector<Xf> m_xfs;
    bool m_hasCellXfs = false;
    size_t m_originalXfs = 0;  // styles the part's list has; the rest are written on save
    size_t m_baseXfs = 0;      // styles before the first withFormat
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> m_derived;  // (style, format id) -> style
    std::unordered_map<std::string, uint32_t> m_idByCode;          // cache of formatIdOf
    std::vector<uint32_t> m_addedFormatIds;  // codes added to m_formatCodes, in order
    std::string m_prefix;                    // the part's element prefix ("x:" or none)
};

}  // namespace office
