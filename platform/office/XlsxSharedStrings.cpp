#include "platform/office/XlsxSharedStrings.h"

#include <Poco/Exception.h>


#include "platform/office/XlsxText.h"
#include "platform/office/XmlStream.h"

namespace office {

namespace {

const char kEmptyTable[] =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"0\" "
    "uniqueCount=\"0\"></sst>";

}  // namespace

// Collects each item's text: the <t> of the item itself or of its runs <r>;
// phonetic runs <rPh> are readings, not text.
class SharedStringsReader : public XmlReader {
public:
    explicit SharedStringsReader(XlsxSharedStrings& table) : m_table(table) {}

    void startElement(const XMLString&, const XMLString&, const XMLString& qname,
                      const Attributes&) override {
        const auto local = localName(qname);
        if (local == "si") {
            m_inItem = true;
            m_item.clear();
            m_plain = true;
            m_children = 0;
        } else if (m_inItem) {
            if (m_depthInItem == 0) {
                ++m_children;
                if (local != "t") {
                    m_plain = false;
                }
            }
            if (local == "rPh") {
                ++m_phonetic;
            } else if (local == "t" && m_phonetic == 0) {
                m_inText = true;
            }
            ++m_depthInItem;
        }
    }

    void endElement(const XMLString&, const XMLString&, const XMLString& qname) override {
        const auto local = localName(qname);
        if (local == "si" && m_depthInItem == 0) {
            m_inItem = false;
            std::string text = decodeStoredText(m_item);
            if (m_plain && m_children <= 1) {
                m_table.m_plain.emplace(text, static_cast<uint32_t>(m_table.m_texts.size()));
            }
            m_table.m_texts.push_back(std::move(text));
        } else if (m_inItem) {
            --m_depthInItem;
            if (local == "rPh") {
                --m_phonetic;
            } else if (local == "t") {
                m_inText = false;
            }
        }
    }

    void characters(const XMLChar ch[], int start, int length) override {
        if (m_inText) {
            m_item.append(ch + start, static_cast<size_t>(length));
        }
    }


private:
    XlsxSharedStrings& m_table;
    std::string m_item;
    bool m_inItem = false;
    bool m_inText = false;
    bool m_plain = true;
    int m_children = 0;
    int m_depthInItem = 0;
    int m_phonetic = 0;
};

// Copies the table and appends the new items before its end; the counts
// become the number of items (the reference count is only a hint to readers).
class SharedStringsWriter : public XmlCopier {
public:
    SharedStringsWriter(std::string& out, const XlsxSharedStrings& table)
        : XmlCopier(out), m_table(table) {}

    void startElement(const XMLString& uri, const XMLString& local, const XMLString& qname,
                      const Attributes& attributes) override {
        if (m_depth++ == 0) {
            m_prefix = std::string(prefixOf(qname));
            AttributesImpl changed(attributes);
            removeAttribute(changed, "count");
            setAttribute(changed, "uniqueCount", std::to_string(m_table.m_texts.size()));
            XmlCopier::startElement(uri, local, qname, changed);
            return;
        }
        XmlCopier::startElement(uri, local, qname, attributes);
    }

    void endElement(const XMLString& uri, const XMLString& local,
                    const XMLString& qname) override {
        if (--m_depth == 0) {
            for (size_t i = m_table.m_originalCount; i < m_table.m_texts.size(); ++i) {
                writeStart(m_prefix + "si");
                AttributesImpl attributes;
                addAttribute(attributes, "xml:space", "preserve");
                writeStart(m_prefix + "t", attributes);
                writeText(encodeStoredText(m_table.m_texts[i]));
                writeEnd(m_prefix + "t");
                writeEnd(m_prefix + "si");
            }
        }
        XmlCopier::endElement(uri, local, qname);
    }

private:
    const XlsxSharedStrings& m_table;
    std::string m_prefix;
    int m_depth = 0;
};

bool XlsxSharedStrings::load(const std::string& xml, std::string& error) {
    m_texts.clear();
    m_plain.clear();
    try {
        SharedStringsReader reader(*this);
        parseXml(xml, reader);
    } catch (const Poco::Exception& e) {
        error = "damaged shared strings: " + e.displayText();
        m_texts.clear();
        m_plain.clear();
        return false;
    }
    m_originalCount = m_texts.size();
    return true;
}

uint32_t XlsxSharedStrings::add(const std::string& text) {
    const auto it = m_plain.find(text);
    if (it != m_plain.end()) {
        return it->second;
    }
    const auto index = static_cast<uint32_t>(m_texts.size());
    m_texts.push_back(text);
    m_plain.emplace(text, index);
    return index;
}

std::string XlsxSharedStrings::save(const std::string& original) const {
    if (!modified() && !original.empty()) {
        return original;
    }
    std::string out;
    SharedStringsWriter writer(out, *this);
    if (original.empty()) {
        parseXml(kEmptyTable, writer, &writer);
    } else {
        parseXml(original, writer, &writer);
    }
    return out;
}

}  // namespace office
