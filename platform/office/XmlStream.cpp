#include "platform/office/XmlStream.h"

#include <Poco/SAX/SAXException.h>
#include <Poco/SAX/SAXParser.h>

namespace office {

const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

namespace {

// Refuses document type declarations for handlers without lexical events.
class DtdRefuser : public Poco::XML::LexicalHandler {
public:
    void startDTD(const XMLString& name, const XMLString&, const XMLString&) override {
        throw Poco::XML::SAXException("document type declaration not allowed", name);
    }
    void endDTD() override {}
    void startEntity(const XMLString&) override {}
    void endEntity(const XMLString&) override {}
    void startCDATA() override {}
    void endCDATA() override {}
    void comment(const XMLChar[], int, int) override {}
};

}  // namespace

void parseXml(std::string_view xml, Poco::XML::ContentHandler& handler,
              Poco::XML::LexicalHandler* lexical) {
    DtdRefuser refuser;
    Poco::XML::SAXParser parser;
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACE_PREFIXES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
    parser.setContentHandler(&handler);
    parser.setProperty(Poco::XML::XMLReader::PROPERTY_LEXICAL_HANDLER,
                       lexical ? lexical : static_cast<Poco::XML::LexicalHandler*>(&refuser));
    parser.parseMemoryNP(xml.data(), xml.size());
}

std::string_view localName(std::string_view qname) {
    const size_t colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

std::string_view prefixOf(std::string_view qname) {
    const size_t colon = qname.find(':');
    return colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon + 1);
}

const XMLString* findAttribute(const Attributes& attributes, std::string_view local) {
    const int n = attributes.getLength();
    for (int i = 0; i < n; ++i) {
        if (localName(attributes.getQName(i)) == local) {
            return &attributes.getValue(i);
        }
    }
    return nullptr;
}

void addAttribute(AttributesImpl& attributes, const std::string& qname, const std::string& value) {
    attributes.addAttribute(XMLString(), XMLString(), qname, "CDATA", value);
}

void setAttribute(AttributesImpl& attributes, std::string_view local, const std::string& value,
                  std::string_view prefix) {
    const int n = attributes.getLength();
    for (int i = 0; i < n; ++i) {
        if (localName(attributes.getQName(i)) == local) {
            attributes.setValue(i, value);
            return;
        }
    }
    addAttribute(attributes, std::string(prefix) + std::string(local), value);
}

void removeAttribute(AttributesImpl& attributes, std::string_view local) {
    const int n = attributes.getLength();
    for (int i = 0; i < n; ++i) {
        if (localName(attributes.getQName(i)) == local) {
            attributes.removeAttribute(i);
            return;
        }
    }
}

XmlCopier::XmlCopier(std::string& out) : m_out(out) {
    m_out += kXmlDeclaration;
}

XmlCopier::~XmlCopier() = default;

void XmlCopier::appendEscaped(const char* text, size_t length, bool attribute) {
    size_t plain = 0;
    for (size_t i = 0; i < length; ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '\r':
                entity = "&#13;";  // a literal CR would be read back as LF
                break;
            case '"':
                entity = attribute ? "&quot;" : nullptr;
                break;
            case '\t':
                entity = attribute ? "&#9;" : nullptr;  // attribute values normalise white space
                break;
            case '\n':
                entity = attribute ? "&#10;" : nullptr;
                break;
            default:
                break;
        }
        if (entity != nullptr) {
            m_out.append(text + plain, i - plain);
            m_out += entity;
            plain = i + 1;
        }
    }
    m_out.append(text + plain, length - plain);
}

void XmlCopier::closeStartTag() {
    if (m_startOpen) {
        m_out += '>';
        m_startOpen = false;
    }
}

void XmlCopier::endDocument() {
    closeStartTag();
}

void XmlCopier::startElement(const XMLString&, const XMLString&, const XMLString& qname,
                             const Attributes& attributes) {
    if (m_skip > 0) {
        ++m_skip;
        return;
    }
    writeStart(qname, attributes);
}

void XmlCopier::endElement(const XMLString&, const XMLString&, const XMLString& qname) {
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    writeEnd(qname);
}

void XmlCopier::characters(const XMLChar ch[], int start, int length) {
    if (m_skip == 0) {
        writeText(std::string_view(ch + start, static_cast<size_t>(length)));
    }
}

void XmlCopier::ignorableWhitespace(const XMLChar ch[], int start, int length) {
    characters(ch, start, length);
}

void XmlCopier::processingInstruction(const XMLString& target, const XMLString& data) {
    if (m_skip > 0) {
        return;
    }
    closeStartTag();
    m_out += "<?" + target + (data.empty() ? "" : " " + data) + "?>";
}

void XmlCopier::startDTD(const XMLString& name, const XMLString&, const XMLString&) {
    throw Poco::XML::SAXException("document type declaration not allowed", name);
}

void XmlCopier::comment(const XMLChar ch[], int start, int length) {
    if (m_skip > 0) {
        return;
    }
    closeStartTag();
    m_out += "<!--";
    m_out.append(ch + start, static_cast<size_t>(length));
    m_out += "-->";
}

void XmlCopier::writeStart(const std::string& qname, const Attributes& attributes) {
    closeStartTag();
    m_out += '<';
    m_out += qname;
    const int n = attributes.getLength();
    for (int i = 0; i < n; ++i) {
        m_out += ' ';
        m_out += attributes.getQName(i);
        m_out += "=\"";
        const std::string& value = attributes.getValue(i);
        appendEscaped(value.data(), value.size(), true);
        m_out += '"';
    }
    m_startOpen = true;
}

void XmlCopier::writeStart(const std::string& qname) {
    closeStartTag();
    m_out += '<';
    m_out += qname;
    m_startOpen = true;
}

void XmlCopier::writeEnd(const std::string& qname) {
    if (m_startOpen) {
        m_out += "/>";
        m_startOpen = false;
        return;
    }
    m_out += "</";
    m_out += qname;
    m_out += '>';
}

void XmlCopier::writeText(std::string_view text) {
    if (text.empty()) {
        return;
    }
    closeStartTag();
    appendEscaped(text.data(), text.size(), false);
}

void XmlCopier::writeEmpty(const std::string& qname, const Attributes& attributes) {
    writeStart(qname, attributes);
    writeEnd(qname);
}

}  // namespace office
