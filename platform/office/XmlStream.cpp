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

XmlCopier::XmlCopier(std::ostream& out) : m_writer(out, 0) {
    out << kXmlDeclaration;
}

XmlCopier::~XmlCopier() = default;

void XmlCopier::startDocument() {
    m_writer.startDocument();
}

void XmlCopier::endDocument() {
    m_writer.endDocument();
}

void XmlCopier::startElement(const XMLString& uri, const XMLString& localName,
                             const XMLString& qname, const Attributes& attributes) {
    m_writer.startElement(uri, localName, qname, attributes);
}

void XmlCopier::endElement(const XMLString& uri, const XMLString& localName,
                           const XMLString& qname) {
    m_writer.endElement(uri, localName, qname);
}

void XmlCopier::characters(const XMLChar ch[], int start, int length) {
    m_writer.characters(ch, start, length);
}

void XmlCopier::ignorableWhitespace(const XMLChar ch[], int start, int length) {
    m_writer.ignorableWhitespace(ch, start, length);
}

void XmlCopier::processingInstruction(const XMLString& target, const XMLString& data) {
    m_writer.processingInstruction(target, data);
}

void XmlCopier::startDTD(const XMLString& name, const XMLString&, const XMLString&) {
    throw Poco::XML::SAXException("document type declaration not allowed", name);
}

void XmlCopier::startCDATA() {
    m_writer.startCDATA();
}

void XmlCopier::endCDATA() {
    m_writer.endCDATA();
}

void XmlCopier::comment(const XMLChar ch[], int start, int length) {
    m_writer.comment(ch, start, length);
}

void XmlCopier::writeStart(const std::string& qname, const Attributes& attributes) {
    m_writer.startElement(XMLString(), XMLString(), qname, attributes);
}

void XmlCopier::writeStart(const std::string& qname) {
    m_writer.startElement(XMLString(), XMLString(), qname);
}

void XmlCopier::writeEnd(const std::string& qname) {
    m_writer.endElement(XMLString(), XMLString(), qname);
}

void XmlCopier::writeText(std::string_view text) {
    m_writer.characters(text.data(), 0, static_cast<int>(text.size()));
}

void XmlCopier::writeEmpty(const std::string& qname, const Attributes& attributes) {
    m_writer.emptyElement(XMLString(), XMLString(), qname, attributes);
}

}  // namespace office
