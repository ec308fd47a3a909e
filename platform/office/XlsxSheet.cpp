#include "platform/office/XlsxSheet.h"

#include <Poco/Exception.h>
#include <Poco/SAX/SAXException.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "bedrock/CodePage.h"
#include "platform/office/DateSystem.h"
#include "platform/office/NumberFormats.h"
#include "platform/office/XlsxSharedStrings.h"
#include "platform/office/XlsxStyles.h"
#include "platform/office/XlsxText.h"
#include "platform/office/XmlStream.h"

namespace office {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                             text.front() == '\n' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal number written the plain way ("-12", "3.5", "1e3"), whole text.
std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> parseIndex(std::string_view text) {
    text = trimmed(text);
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The shortest text that reads back as the same double.
std::string numberText(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool isErrorText(const std::string& text) {
    static const char* const kErrors[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                          "#NAME?", "#NUM!",   "#N/A",    "#GETTING_DATA"};
    for (const char* e : kErrors) {
        if (text == e) {
            return true;
        }
    }
    return false;
}

[[noreturn]] void damaged(const std::string& what, const std::string& detail = {}) {
    throw Poco::XML::SAXException(what, detail);
}

}  // namespace

// Reads the cells of a sheet part into the sheet.
class SheetReader : public XmlReader {
public:
    explicit SheetReader(XlsxSheet& sheet) : m_sheet(sheet) {}

    void startElement(const XMLString&, const XMLString&, const XMLString& qname,
                      const Attributes& attributes) override {
        const auto local = localName(qname);
        ++m_depth;
        if (!m_inData) {
            if (local == "sheetData" && m_depth == 2) {
                if (m_sawData) {
                    damaged("second sheetData");  // a worksheet has one; writes go to one place
                }
                m_inData = true;
                m_sawData = true;
                m_dataDepth = m_depth;
            }
            return;
        }
        if (m_depth == m_dataDepth + 1 && local == "row") {
            startRow(attributes);
        } else if (m_depth == m_dataDepth + 2 && local == "c") {
            startCell(attributes);
        } else if (m_inCell && m_depth == m_dataDepth + 3) {
            if (local == "v") {
                m_inValue = true;
                m_value.clear();
                m_hasValue = true;
            } else if (local == "f") {
                m_cell.formula = true;
                const XMLString* ref = findAttribute(attributes, "ref");
                if (ref != nullptr) {
                    const auto area = parseAreaName(*ref);
                    m_cell.spanningFormula = area && area->cells() > 1;
                }
            } else if (local == "is") {
                m_inInline = true;
                m_hasValue = true;
            }
        } else if (m_inInline) {
            if (local == "rPh") {
                ++m_phonetic;
            } else if (local == "t" && m_phonetic == 0) {
                m_inInlineText = true;
            }
        }
    }

    void endDocument() override {
        if (!m_sawData) {
            damaged("no sheetData");  // every worksheet has one; writes would have no place
        }
    }

    void endElement(const XMLString&, const XMLString&, const XMLString& qname) override {
        const auto local = localName(qname);
        if (m_inData) {
            if (m_depth == m_dataDepth) {
                m_inData = false;
            } else if (m_depth == m_dataDepth + 2 && m_inCell) {
                endCell();
            } else if (m_depth == m_dataDepth + 3 && m_inCell) {
                m_inValue = false;
                m_inInline = m_inInline && local != "is";
            } else if (m_inInline) {
                if (local == "rPh") {
                    --m_phonetic;
                } else if (local == "t") {
                    m_inInlineText = false;
                }
            }
        }
        --m_depth;
    }

    void characters(const XMLChar ch[], int start, int length) override {
        if (m_inValue || m_inInlineText) {
            m_value.append(ch + start, static_cast<size_t>(length));
        }
    }


private:
    void startRow(const Attributes& attributes) {
        const XMLString* r = findAttribute(attributes, "r");
        if (r != nullptr) {
            const auto row = parseIndex(*r);
            if (!row || *row < 1 || *row > kMaxRows) {
                damaged("row number outside the sheet", *r);
            }
            // Rows come in ascending order, each once: the writer merges by that order.
            if (*row <= m_row) {
                damaged("row out of order", *r);
            }
            m_row = *row;
        } else {
            if (m_row >= kMaxRows) {
                damaged("row number outside the sheet");
            }
            ++m_row;
        }
        m_column = 0;
    }

    void startCell(const Attributes& attributes) {
        if (m_row == 0) {
            damaged("cell outside a row");
        }
        CellPos pos{m_row, m_column + 1};
        const XMLString* r = findAttribute(attributes, "r");
        if (r != nullptr) {
            const auto parsed = parseCellName(*r);
            if (!parsed || parsed->row != m_row) {
                damaged("bad cell reference", *r);
            }
            if (parsed->column <= m_column) {
                damaged("cell out of order", *r);
            }
            pos = *parsed;
        } else if (pos.column > kMaxColumns) {
            damaged("column outside the sheet");
        }
        m_column = pos.column;
        m_pos = pos;
        m_inCell = true;
        m_cell = XlsxSheet::Cell();
        const XMLString* s = findAttribute(attributes, "s");
        if (s != nullptr) {
            const auto style = parseIndex(*s);
            if (!style) {
                damaged("bad style index", *s);
            }
            m_cell.style = *style;
        }
        const XMLString* t = findAttribute(attributes, "t");
        m_type = t ? *t : std::string("n");
        m_value.clear();
        m_hasValue = false;
    }

    void endCell() {
        m_inCell = false;
        m_inInline = false;
        XlsxSheet::Cell& cell = m_cell;
        if (m_hasValue) {
            if (m_type == "n" && trimmed(m_value).empty()) {
                cell.type = XlsxSheet::Cell::Blank;  // <v/>: no value
            } else if (m_type == "n") {
                const auto number = parseNumber(m_value);
                if (!number) {
                    damaged("bad number in cell " + cellName(m_pos), m_value);
                }
                cell.type = XlsxSheet::Cell::Number;
                cell.number = *number;
            } else if (m_type == "s") {
                const auto index = parseIndex(m_value);
                if (!index || *index >= m_sheet.m_strings.count()) {
                    damaged("cell " + cellName(m_pos) + " names a missing shared text", m_value);
                }
                cell.type = XlsxSheet::Cell::Shared;
                cell.shared = *index;
            } else if (m_type == "b") {
                const auto v = trimmed(m_value);
                cell.type = XlsxSheet::Cell::Boolean;
                cell.number = (v == "1" || v == "true") ? 1.0 : 0.0;
            } else if (m_type == "e") {
                cell.type = XlsxSheet::Cell::Error;
                cell.text = std::string(trimmed(m_value));
            } else if (m_type == "d") {
                const auto date = parseIsoDate(trimmed(m_value));
                if (date) {
                    cell.type = XlsxSheet::Cell::Number;
                    cell.number = automationDateToSerial(*date, m_sheet.m_date1904);
                } else {
                    cell.type = XlsxSheet::Cell::Text;
                    cell.text = m_value;
                }
            } else {  // "str" (a formula's text), "inlineStr", or a type of a newer writer
                cell.type = XlsxSheet::Cell::Text;
                cell.text = decodeStoredText(m_value);
            }
        }
        if (cell.type != XlsxSheet::Cell::Blank || cell.style != 0 || cell.formula) {
            m_sheet.m_cells[XlsxSheet::keyOf(m_pos)] = std::move(cell);
        } else {
            m_sheet.m_cells.erase(XlsxSheet::keyOf(m_pos));
        }
    }

    XlsxSheet& m_sheet;
    int m_depth = 0;
    int m_dataDepth = 0;
    bool m_inData = false;
    bool m_sawData = false;
    uint32_t m_row = 0;
    uint32_t m_column = 0;
    bool m_inCell = false;
    CellPos m_pos;
    XlsxSheet::Cell m_cell;
    std::string m_type;
    std::string m_value;
    bool m_hasValue = false;
    bool m_inValue = false;
    bool m_inInline = false;
    bool m_inInlineText = false;
    int m_phonetic = 0;
};

// Copies the sheet part, merging the written cells into the rows of its
// sheetData in row and column order and updating its dimension.
class SheetWriter : public XmlCopier {
public:
    SheetWriter(std::string& out, const XlsxSheet& sheet)
        : XmlCopier(out), m_sheet(sheet), m_pending(sheet.m_changed.begin()) {}

    void startElement(const XMLString& uri, const XMLString& local, const XMLString& qname,
                      const Attributes& attributes) override {
        ++m_depth;
        if (skipping()) {
            XmlCopier::startElement(uri, local, qname, attributes);
            return;
        }
        const auto name = localName(qname);
        if (!m_inData) {
            if (m_depth == 2 && name == "sheetData") {
                m_inData = true;
                m_prefix = std::string(prefixOf(qname));
            } else if (m_depth == 2 && name == "dimension") {
                AttributesImpl changed(attributes);
                setAttribute(changed, "ref", areaName(m_sheet.usedRange()));
                XmlCopier::startElement(uri, local, qname, changed);
                return;
            }
            XmlCopier::startElement(uri, local, qname, attributes);
            return;
        }
        if (m_depth == 3 && name == "row") {
            const XMLString* r = findAttribute(attributes, "r");
            const auto row = r ? parseIndex(*r) : std::optional<uint32_t>(m_row + 1);
            m_row = row.value_or(m_row + 1);
            m_column = 0;
            writeRowsBefore(m_row);
            if (pendingRow() == m_row) {
                AttributesImpl changed(attributes);
                removeAttribute(changed, "spans");  // the cells' span changes
                XmlCopier::startElement(uri, local, qname, changed);
            } else {
                XmlCopier::startElement(uri, local, qname, attributes);
            }
            return;
        }
        if (m_depth == 4 && name == "c") {
            const XMLString* r = findAttribute(attributes, "r");
            const auto pos = r ? parseCellName(*r) : std::optional<CellPos>();
            m_column = pos ? pos->column : m_column + 1;
            const uint64_t key = XlsxSheet::keyOf({m_row, m_column});
            writeCellsBefore(key);
            if (m_pending != m_sheet.m_changed.end() && *m_pending == key) {
                ++m_pending;
                if (m_sheet.m_restyled.count(key) > 0) {
                    // Same value: only the style attribute changes.
                    AttributesImpl changed(attributes);
                    setAttribute(changed, "s", std::to_string(styleOf(key)));
                    XmlCopier::startElement(uri, local, qname, changed);
                    return;
                }
                writeCell(key);
                skipElement();
                return;
            }
        }
        XmlCopier::startElement(uri, local, qname, attributes);
    }

    void endElement(const XMLString& uri, const XMLString& local,
                    const XMLString& qname) override {
        --m_depth;
        if (skipping()) {
            XmlCopier::endElement(uri, local, qname);
            return;
        }
        if (m_inData) {
            if (m_depth == 2) {  // end of a row: its remaining written cells
                writeCellsBefore(XlsxSheet::keyOf({m_row, kMaxColumns}) + 1);
            } else if (m_depth == 1) {  // end of sheetData: the rows after the last
                writeRowsBefore(kMaxRows + 1);
                m_inData = false;
            }
        }
        XmlCopier::endElement(uri, local, qname);
    }

private:
    uint32_t pendingRow() const {
        return m_pending == m_sheet.m_changed.end() ? 0 : XlsxSheet::posOf(*m_pending).row;
    }

    uint32_t styleOf(uint64_t key) const {
        const auto it = m_sheet.m_cells.find(key);
        return it == m_sheet.m_cells.end() ? 0 : it->second.style;
    }

    // Written cells of rows the part does not have, before row `row`.
    void writeRowsBefore(uint32_t row) {
        while (m_pending != m_sheet.m_changed.end() && pendingRow() < row) {
            const uint32_t current = pendingRow();
            const uint64_t end = XlsxSheet::keyOf({current, kMaxColumns}) + 1;
            // A row all of whose written cells were cleared is left out.
            bool any = false;
            for (auto it = m_pending; it != m_sheet.m_changed.end() && *it < end; ++it) {
                any = any || m_sheet.m_cells.count(*it) > 0;
            }
            if (!any) {
                while (m_pending != m_sheet.m_changed.end() && *m_pending < end) {
                    ++m_pending;
                }
                continue;
            }
            AttributesImpl attributes;
            addAttribute(attributes, "r", std::to_string(current));
            writeStart(m_prefix + "row", attributes);
            writeCellsBefore(end);
            writeEnd(m_prefix + "row");
        }
    }

    // Written cells before `key` that the part does not have.
    void writeCellsBefore(uint64_t key) {
        while (m_pending != m_sheet.m_changed.end() && *m_pending < key) {
            writeCell(*m_pending++);
        }
    }

    void writeCell(uint64_t key) {
        const auto it = m_sheet.m_cells.find(key);
        if (it == m_sheet.m_cells.end()) {
            return;  // cleared
        }
        const XlsxSheet::Cell& cell = it->second;
        AttributesImpl attributes;
        addAttribute(attributes, "r", cellName(XlsxSheet::posOf(key)));
        if (cell.style != 0) {
            addAttribute(attributes, "s", std::to_string(cell.style));
        }
        std::string value;
        switch (cell.type) {
            case XlsxSheet::Cell::Blank:
                writeEmpty(m_prefix + "c", attributes);
                return;
            case XlsxSheet::Cell::Number:
                value = numberText(cell.number);
                break;
            case XlsxSheet::Cell::Shared:
                addAttribute(attributes, "t", "s");
                value = std::to_string(cell.shared);
                break;
            case XlsxSheet::Cell::Text:
                addAttribute(attributes, "t", "inlineStr");
                writeStart(m_prefix + "c", attributes);
                writeStart(m_prefix + "is");
                writeStart(m_prefix + "t");
                writeText(encodeStoredText(cell.text));
                writeEnd(m_prefix + "t");
                writeEnd(m_prefix + "is");
                writeEnd(m_prefix + "c");
                return;
            case XlsxSheet::Cell::Boolean:
                addAttribute(attributes, "t", "b");
                value = cell.number != 0.0 ? "1" : "0";
                break;
            case XlsxSheet::Cell::Error:
                addAttribute(attributes, "t", "e");
                value = cell.text;
                break;
        }
        writeStart(m_prefix + "c", attributes);
        writeStart(m_prefix + "v");
        writeText(value);
        writeEnd(m_prefix + "v");
        writeEnd(m_prefix + "c");
    }

    const XlsxSheet& m_sheet;
    std::set<uint64_t>::const_iterator m_pending;
    std::string m_prefix;
    int m_depth = 0;
    bool m_inData = false;
    uint32_t m_row = 0;
    uint32_t m_column = 0;
};

XlsxSheet::XlsxSheet(std::string name, XlsxSharedStrings& strings, XlsxStyles& styles,
                     bool date1904)
    : m_name(std::move(name)), m_strings(strings), m_styles(styles), m_date1904(date1904) {}

bool XlsxSheet::load(const std::string& xml, std::string& error) {
    m_cells.clear();
    m_changed.clear();
    m_restyled.clear();
    m_usedRange.reset();
    try {
        SheetReader reader(*this);
        parseXml(xml, reader);
    } catch (const Poco::Exception& e) {
        error = "damaged sheet \"" + m_name + "\": " + e.displayText();
        m_cells.clear();
        return false;
    }
    return true;
}

std::string XlsxSheet::emptyPart() {
    return std::string(kXmlDeclaration) +
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<dimension ref=\"A1\"/><sheetData/></worksheet>";
}

const XlsxSheet::Cell* XlsxSheet::find(const CellPos& pos) const {
    const auto it = m_cells.find(keyOf(pos));
    return it == m_cells.end() ? nullptr : &it->second;
}

bool XlsxSheet::checkPos(const CellPos& pos, std::string& error) const {
    if (!isValidCell(pos.row, pos.column)) {
        error = "cell (" + std::to_string(pos.row) + ", " + std::to_string(pos.column) +
                ") is outside the sheet (1,048,576 rows, 16,384 columns)";
        return false;
    }
    return true;
}

CellValue XlsxSheet::value(const CellPos& pos) const {
    const Cell* cell = find(pos);
    if (cell == nullptr) {
        return CellValue::empty();
    }
    switch (cell->type) {
        case Cell::Blank:
            return CellValue::empty();
        case Cell::Number:
            if (m_styles.isDate(cell->style)) {
                return CellValue::ofDate(serialToAutomationDate(cell->number, m_date1904));
            }
            return CellValue::ofNumber(cell->number);
        case Cell::Shared:
            return CellValue::ofText(m_strings.text(cell->shared));
        case Cell::Text:
            return CellValue::ofText(cell->text);
        case Cell::Boolean:
            return CellValue::ofBoolean(cell->number != 0.0);
        case Cell::Error:
            return CellValue::ofError(cell->text);
    }
    return CellValue::empty();
}

bool XlsxSheet::setValue(const CellPos& pos, const CellValue& value, std::string& error) {
    if (!checkPos(pos, error)) {
        return false;
    }
    const uint64_t key = keyOf(pos);
    const Cell* old = find(pos);
    if (old != nullptr && old->spanningFormula) {
        error = "cell " + cellName(pos) + " holds a formula that spans other cells";
        return false;
    }
    Cell cell;
    cell.style = old ? old->style : 0;
    switch (value.kind) {
        case CellValue::Empty:
            break;
        case CellValue::Number:
        case CellValue::Date:
            if (!std::isfinite(value.number)) {
                error = "cell " + cellName(pos) + ": the number is not finite";
                return false;
            }
            cell.type = Cell::Number;
            if (value.kind == CellValue::Date) {
                cell.number = automationDateToSerial(value.number, m_date1904);
                if (!m_styles.isDate(cell.style)) {
                    cell.style = m_styles.withFormat(cell.style, builtinFormatCode(kShortDateFormatId));
                }
            } else {
                cell.number = value.number;
            }
            break;
        case CellValue::Text: {
            if (!ORLEX::isValidUtf8(value.text)) {
                error = "cell " + cellName(pos) + ": the text is not valid UTF-8";
                return false;
            }
            if (utf16Length(value.text) > kMaxCellTextUnits) {
                error = "cell " + cellName(pos) + ": a cell holds at most 32,767 characters";
                return false;
            }
            const auto number = m_styles.isText(cell.style) ? std::nullopt : parseNumber(value.text);
            if (number && trimmed(value.text) == value.text) {
                cell.type = Cell::Number;
                cell.number = *number;
            } else if (!value.text.empty()) {
                cell.type = Cell::Shared;
                cell.shared = m_strings.add(value.text);
            }
            break;
        }
        case CellValue::Boolean:
            cell.type = Cell::Boolean;
            cell.number = value.number != 0.0 ? 1.0 : 0.0;
            break;
        case CellValue::Error:
            if (!isErrorText(value.text)) {
                error = "cell " + cellName(pos) + ": \"" + value.text + "\" is no error value";
                return false;
            }
            cell.type = Cell::Error;
            cell.text = value.text;
            break;
    }
    if (old != nullptr && old->formula) {
        m_replacedFormula = true;
    }
    if (cell.type == Cell::Blank && cell.style == 0) {
        m_cells.erase(key);
    } else {
        m_cells[key] = std::move(cell);
    }
    m_changed.insert(key);
    m_restyled.erase(key);
    m_usedRange.reset();
    return true;
}

std::string XlsxSheet::numberFormat(const CellPos& pos) const {
    const Cell* cell = find(pos);
    return m_styles.formatCode(cell ? cell->style : 0);
}

bool XlsxSheet::setNumberFormat(const CellPos& pos, const std::string& code, std::string& error) {
    if (!checkPos(pos, error)) {
        return false;
    }
    if (code.empty() || !ORLEX::isValidUtf8(code)) {
        error = "a number format needs a code";
        return false;
    }
    const uint64_t key = keyOf(pos);
    const auto it = m_cells.find(key);
    const uint32_t current = it == m_cells.end() ? 0 : it->second.style;
    const uint32_t style = m_styles.withFormat(current, code);
    if (style == current) {
        return true;
    }
    if (it == m_cells.end()) {
        Cell blank;
        blank.style = style;
        m_cells.emplace(key, blank);
    } else {
        it->second.style = style;
    }
    if (m_changed.insert(key).second && it != m_cells.end()) {
        m_restyled.insert(key);  // the part has the cell: keep its content
    }
    return true;
}

CellArea XlsxSheet::usedRange() const {
    if (m_usedRange) {
        return *m_usedRange;
    }
    bool any = false;
    CellArea area{{kMaxRows, kMaxColumns}, {1, 1}};
    for (const auto& [key, cell] : m_cells) {
        if (cell.type == Cell::Blank) {
            continue;
        }
        const CellPos pos = posOf(key);
        any = true;
        area.first.row = std::min(area.first.row, pos.row);
        area.first.column = std::min(area.first.column, pos.column);
        area.last.row = std::max(area.last.row, pos.row);
        area.last.column = std::max(area.last.column, pos.column);
    }
    if (!any) {
        area = CellArea{{1, 1}, {1, 1}};
    }
    m_usedRange = area;
    return area;
}

std::string XlsxSheet::save(const std::string& original) const {
    if (!modified()) {
        return original;
    }
    std::string out;
    SheetWriter writer(out, *this);
    parseXml(original, writer, &writer);
    return out;
}

void XlsxSheet::markSaved() {
    m_changed.clear();
    m_restyled.clear();
    m_replacedFormula = false;
}

}  // namespace office
