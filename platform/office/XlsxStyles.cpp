#include "platform/office/XlsxStyles.h"

#include <Poco/Exception.h>
#include <Poco/SAX/SAXException.h>


#include "platform/office/NumberFormats.h"
#include "platform/office/XmlStream.h"

namespace office {

namespace {

std::map<std::string, std::string> attributeMap(const Attributes& attributes,
                                                 bool skipFormat) {
    std::map<std::string, std::string> map;
    for (int i = 0; i < attributes.getLength(); ++i) {
        const std::string& qname = attributes.getQName(i);
        const auto local = localName(qname);
        if (skipFormat && (local == "numFmtId" || local == "applyNumberFormat")) {
            continue;
        }
        map[qname] = attributes.getValue(i);
    }
    return map;
}

uint32_t toIndex(const XMLString* text) {
    if (text == nullptr) {
        return 0;
    }
    try {
        const unsigned long v = std::stoul(*text);
        return v > 0xFFFFFFFFul ? 0 : static_cast<uint32_t>(v);
    } catch (const std::exception&) {
        throw Poco::XML::SAXException("bad number in the styles part", *text);
    }
}

}  // namespace

// Gathers the number formats and the cell styles (cellXfs) of the part.
class StylesReader : public XmlReader {
public:
    explicit StylesReader(XlsxStyles& styles) : m_styles(styles) {}

    void startElement(const XMLString&, const XMLString&, const XMLString& qname,
                      const Attributes& attributes) override {
        const auto local = localName(qname);
        const auto parent = m_path.empty() ? std::string_view() : std::string_view(m_path.back());
        if (m_path.empty()) {
            m_styles.m_prefix = std::string(prefixOf(qname));
        }
        if (local == "numFmt" && parent == "numFmts") {
            const XMLString* code = findAttribute(attributes, "formatCode");
            m_styles.m_formatCodes[toIndex(findAttribute(attributes, "numFmtId"))] =
                code ? *code : std::string();
        } else if (local == "cellXfs") {
            m_styles.m_hasCellXfs = true;
        } else if (local == "xf" && parent == "cellXfs") {
            XlsxStyles::Xf xf;
            xf.formatId = toIndex(findAttribute(attributes, "numFmtId"));
            xf.attributes = attributeMap(attributes, true);
            m_styles.m_xfs.push_back(std::move(xf));
        } else if (m_path.size() >= 2 && parent == "xf" && m_path[m_path.size() - 2] == "cellXfs" &&
                   local != "extLst") {
            m_styles.m_xfs.back().children.emplace_back(std::string(local),
                                                        attributeMap(attributes, false));
        }
        m_path.emplace_back(local);
    }
    void endElement(const XMLString&, const XMLString&, const XMLString&) override {
        m_path.pop_back();
    }


private:
    XlsxStyles& m_styles;
    std::vector<std::string> m_path;
};

// Copies the part and appends the added formats and styles to their lists,
// creating a list the part lacks at its place in the element order.
class StylesWriter : public XmlCopier {
public:
    StylesWriter(std::string& out, const XlsxStyles& styles) : XmlCopier(out), m_styles(styles) {}

    void startElement(const XMLString& uri, const XMLString& local, const XMLString& qname,
                      const Attributes& attributes) override {
        const auto name = localName(qname);
        if (m_depth == 1 && !m_formatsDone && !m_styles.m_addedFormatIds.empty() &&
            name != "numFmts") {
            writeFormatList();  // numFmts is the first child of the style sheet
        }
        if (m_depth == 1 && !m_styles.m_hasCellXfs && !m_xfsDone && comesAfterCellXfs(name)) {
            writeXfList();
        }
        if (m_depth == 1 && name == "numFmts" && !m_styles.m_addedFormatIds.empty()) {
            AttributesImpl changed(attributes);
            setAttribute(changed, "count", std::to_string(m_formatCount()));
            XmlCopier::startElement(uri, local, qname, changed);
        } else if (m_depth == 1 && name == "cellXfs" && m_styles.modified()) {
            AttributesImpl changed(attributes);
            setAttribute(changed, "count", std::to_string(m_styles.m_xfs.size()));
            XmlCopier::startElement(uri, local, qname, changed);
        } else {
            XmlCopier::startElement(uri, local, qname, attributes);
        }
        m_path.emplace_back(name);
        ++m_depth;
    }

    void endElement(const XMLString& uri, const XMLString& local,
                    const XMLString& qname) override {
        --m_depth;
        const std::string name = m_path.back();
        m_path.pop_back();
        if (m_depth == 1 && name == "numFmts") {
            writeFormats();
            m_formatsDone = true;
        } else if (m_depth == 1 && name == "cellXfs") {
            writeXfs();
        } else if (m_depth == 0) {
            if (!m_formatsDone && !m_styles.m_addedFormatIds.empty()) {
                writeFormatList();
            }
            if (!m_styles.m_hasCellXfs && !m_xfsDone) {
                writeXfList();
            }
        }
        XmlCopier::endElement(uri, local, qname);
    }

private:
    size_t m_formatCount() const { return m_styles.m_formatCodes.size(); }

    void writeFormatList() {
        m_formatsDone = true;
        AttributesImpl attributes;
        addAttribute(attributes, "count", std::to_string(m_formatCount()));
        writeStart(m_styles.m_prefix + "numFmts", attributes);
        writeFormats();
        writeEnd(m_styles.m_prefix + "numFmts");
    }

    static bool comesAfterCellXfs(std::string_view name) {
        return name == "cellStyles" || name == "dxfs" || name == "tableStyles" ||
               name == "colors" || name == "extLst";
    }

    void writeXfList() {
        m_xfsDone = true;
        AttributesImpl attributes;
        addAttribute(attributes, "count", std::to_string(m_styles.m_xfs.size()));
        writeStart(m_styles.m_prefix + "cellXfs", attributes);
        writeXfs();
        writeEnd(m_styles.m_prefix + "cellXfs");
    }

    void writeFormats() {
        for (uint32_t id : m_styles.m_addedFormatIds) {
            AttributesImpl attributes;
            addAttribute(attributes, "numFmtId", std::to_string(id));
            addAttribute(attributes, "formatCode", m_styles.m_formatCodes.at(id));
            writeEmpty(m_styles.m_prefix + "numFmt", attributes);
        }
    }

    void writeXfs() {
        for (size_t i = m_styles.m_originalXfs; i < m_styles.m_xfs.size(); ++i) {
            const auto& xf = m_styles.m_xfs[i];
            AttributesImpl attributes;
            for (const auto& [name, value] : xf.attributes) {
                addAttribute(attributes, name, value);
            }
            addAttribute(attributes, "numFmtId", std::to_string(xf.formatId));
            addAttribute(attributes, "applyNumberFormat", "1");
            const std::string tag = m_styles.m_prefix + "xf";
            if (xf.children.empty()) {
                writeEmpty(tag, attributes);
                continue;
            }
            writeStart(tag, attributes);
            for (const auto& [child, childAttributes] : xf.children) {
                AttributesImpl a;
                for (const auto& [name, value] : childAttributes) {
                    addAttribute(a, name, value);
                }
                writeEmpty(m_styles.m_prefix + child, a);
            }
            writeEnd(tag);
        }
    }

    const XlsxStyles& m_styles;
    std::vector<std::string> m_path;
    int m_depth = 0;
    bool m_formatsDone = false;
    bool m_xfsDone = false;
};

bool XlsxStyles::load(const std::string& xml, std::string& error) {
    m_formatCodes.clear();
    m_xfs.clear();
    m_hasCellXfs = false;
    m_addedFormatIds.clear();
    try {
        StylesReader reader(*this);
        parseXml(xml, reader);
    } catch (const Poco::Exception& e) {
        error = "damaged styles part: " + e.displayText();
        return false;
    }
    m_originalXfs = m_xfs.size();
    if (m_xfs.empty()) {
        m_xfs.emplace_back();  // style 0 exists in every workbook; save writes it when needed
    }
    m_baseXfs = m_xfs.size();
    m_derived.clear();
    m_idByCode.clear();
    for (auto& xf : m_xfs) {
        classify(xf);
    }
    return true;
}

std::string XlsxStyles::defaultPart() {
    return std::string(kXmlDeclaration) +
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "</font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "</borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
           "xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
           "</cellStyles>"
           "</styleSheet>";
}

void XlsxStyles::classify(Xf& xf) const {
    const auto it = m_formatCodes.find(xf.formatId);
    const std::string code = it == m_formatCodes.end() ? std::string() : it->second;
    xf.isDate = isDateFormat(xf.formatId, code);
    xf.isText = isTextFormat(xf.formatId, code);
}

uint32_t XlsxStyles::formatId(uint32_t style) const {
    return m_xfs[style < m_xfs.size() ? style : 0].formatId;
}

std::string XlsxStyles::formatCode(uint32_t style) const {
    const uint32_t id = formatId(style);
    const auto it = m_formatCodes.find(id);
    return it == m_formatCodes.end() ? builtinFormatCode(id) : it->second;
}

bool XlsxStyles::isDate(uint32_t style) const {
    return m_xfs[style < m_xfs.size() ? style : 0].isDate;
}

bool XlsxStyles::isText(uint32_t style) const {
    return m_xfs[style < m_xfs.size() ? style : 0].isText;
}

std::string XlsxStyles::shapeOf(const Xf& xf) {
    std::string shape;
    for (const auto& [name, value] : xf.attributes) {
        shape += name + "=" + value + ";";
    }
    for (const auto& [child, attributes] : xf.children) {
        shape += "<" + child;
        for (const auto& [name, value] : attributes) {
            shape += " " + name + "=" + value;
        }
        shape += ">";
    }
    return shape;
}

uint32_t XlsxStyles::formatIdOf(const std::string& code) {
    const auto known = m_idByCode.find(code);
    if (known != m_idByCode.end()) {
        return known->second;
    }
    // A code of the workbook's own, a built-in one, or a new one.
    int id = -1;
    for (const auto& [existing, text] : m_formatCodes) {
        if (text == code) {
            id = static_cast<int>(existing);
            break;
        }
    }
    if (id < 0) {
        id = builtinFormatId(code);
        if (id >= 0 && m_formatCodes.count(static_cast<uint32_t>(id)) > 0) {
            id = -1;  // the workbook gave that id a code of its own
        }
    }
    if (id < 0) {
        uint32_t next = kFirstCustomFormatId;
        for (const auto& entry : m_formatCodes) {
            next = std::max(next, entry.first + 1);
        }
        id = static_cast<int>(next);
        m_formatCodes[next] = code;
        m_addedFormatIds.push_back(next);
    }
    m_idByCode[code] = static_cast<uint32_t>(id);
    return static_cast<uint32_t>(id);
}

uint32_t XlsxStyles::withFormat(uint32_t style, const std::string& code) {
    if (style >= m_xfs.size()) {
        style = 0;
    }
    const uint32_t formatId = formatIdOf(code);
    if (m_xfs[style].formatId == formatId) {
        return style;
    }
    const auto known = m_derived.find({style, formatId});
    if (known != m_derived.end()) {
        return known->second;
    }
    const std::string shape = shapeOf(m_xfs[style]);
    for (size_t i = 0; i < m_xfs.size(); ++i) {
        if (m_xfs[i].formatId == formatId && shapeOf(m_xfs[i]) == shape) {
            m_derived[{style, formatId}] = static_cast<uint32_t>(i);
            return static_cast<uint32_t>(i);
        }
    }
    Xf copy = m_xfs[style];
    copy.formatId = formatId;
    classify(copy);
    m_xfs.push_back(std::move(copy));
    const auto added = static_cast<uint32_t>(m_xfs.size() - 1);
    m_derived[{style, formatId}] = added;
    return added;
}

std::string XlsxStyles::save(const std::string& original) const {
    if (!modified()) {
        return original;
    }
    std::string out;
    StylesWriter writer(out, *this);
    parseXml(original, writer, &writer);
    return out;
}

}  // namespace office

namespace office {

void XlsxStyles::markSaved() {
    m_hasCellXfs = true;
    m_originalXfs = m_xfs.size();
    m_baseXfs = m_xfs.size();
    m_addedFormatIds.clear();
}

}  // namespace office
