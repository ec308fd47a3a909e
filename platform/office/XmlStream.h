#pragma once

// Streaming access to the XML parts of a package. Parts are parsed (by Poco's
// SAX parser) without namespace processing: element and attribute names
// arrive as written ("x:row" or "row"), and a copy written through XmlCopier
// keeps every prefix, namespace declaration and attribute order as it was,
// which the markup-compatibility attributes of the files ("mc:Ignorable")
// rely on. Handlers that find bad content throw Poco::XML::SAXException; the
// parse functions pass it on.

#include <Poco/SAX/AttributesImpl.h>
#include <Poco/SAX/ContentHandler.h>
#include <Poco/SAX/LexicalHandler.h>

#include <string>
#include <string_view>

namespace office {

using Poco::XML::Attributes;
using Poco::XML::AttributesImpl;
using Poco::XML::XMLChar;
using Poco::XML::XMLString;

// Parses xml into handler (and comments and CDATA marks into lexical, when
// given). A document type declaration is refused: the package format has
// none, and it is the door to entity expansion. Throws Poco::Exception on
// malformed XML.
void parseXml(std::string_view xml, Poco::XML::ContentHandler& handler,
              Poco::XML::LexicalHandler* lexical = nullptr);

// The name without its prefix ("row" of "x:row").
std::string_view localName(std::string_view qname);
// The prefix with its colon ("x:" of "x:row"), empty when there is none.
std::string_view prefixOf(std::string_view qname);

// Value of the attribute with this local name, or null.
const XMLString* findAttribute(const Attributes& attributes, std::string_view local);

// Appends an attribute (no namespace processing: the name is written as given).
void addAttribute(AttributesImpl& attributes, const std::string& qname, const std::string& value);
// Sets or adds an attribute by local name, keeping its written name when present.
void setAttribute(AttributesImpl& attributes, std::string_view local, const std::string& value,
                  std::string_view prefix = {});
// Removes the attribute with this local name when present.
void removeAttribute(AttributesImpl& attributes, std::string_view local);

// A content handler that ignores every event; readers override the ones
// they need.
class XmlReader : public Poco::XML::ContentHandler {
public:
    void setDocumentLocator(const Poco::XML::Locator*) override {}
    void startDocument() override {}
    void endDocument() override {}
    void startElement(const XMLString&, const XMLString&, const XMLString&,
                      const Attributes&) override {}
    void endElement(const XMLString&, const XMLString&, const XMLString&) override {}
    void characters(const XMLChar[], int, int) override {}
    void ignorableWhitespace(const XMLChar[], int, int) override {}
    void processingInstruction(const XMLString&, const XMLString&) override {}
    void startPrefixMapping(const XMLString&, const XMLString&) override {}
    void endPrefixMapping(const XMLString&) override {}
    void skippedEntity(const XMLString&) override {}
};

// The XML declaration the package's parts start with.
extern const char kXmlDeclaration[];

// Writes every event it receives as XML text appended to out (its own small
// serializer: Poco's XMLWriter passes each character through a text
// converter, which made saving a sheet ten times slower). Subclasses change
// the copy by overriding the events and calling the base for what they keep.
class XmlCopier : public Poco::XML::ContentHandler, public Poco::XML::LexicalHandler {
public:
    // Appends the XML declaration to out first.
    explicit XmlCopier(std::string& out);
    ~XmlCopier() override;

    void setDocumentLocator(const Poco::XML::Locator*) override {}
    void startDocument() override {}
    void endDocument() override;
    void startElement(const XMLString& uri, const XMLString& localName, const XMLString& qname,
                      const Attributes& attributes) override;
    void endElement(const XMLString& uri, const XMLString& localName,
                    const XMLString& qname) override;
    void characters(const XMLChar ch[], int start, int length) override;
    void ignorableWhitespace(const XMLChar ch[], int start, int length) override;
    void processingInstruction(const XMLString& target, const XMLString& data) override;
    void startPrefixMapping(const XMLString&, const XMLString&) override {}
    void endPrefixMapping(const XMLString&) override {}
    void skippedEntity(const XMLString&) override {}

    void startDTD(const XMLString& name, const XMLString&, const XMLString&) override;
    void endDTD() override {}
    void startEntity(const XMLString&) override {}
    void endEntity(const XMLString&) override {}
    void startCDATA() override {}  // the text is written escaped instead
    void endCDATA() override {}
    void comment(const XMLChar ch[], int start, int length) override;

protected:
    // Leaves the element whose start is being handled out of the copy, with
    // everything inside it (call instead of passing the start on).
    void skipElement() { m_skip = 1; }
    bool skipping() const { return m_skip > 0; }

    // Writes an element of the copy's own.
    void writeStart(const std::string& qname, const Attributes& attributes);
    void writeStart(const std::string& qname);
    void writeEnd(const std::string& qname);
    void writeText(std::string_view text);
    // <qname attributes/>
    void writeEmpty(const std::string& qname, const Attributes& attributes);

private:
    // Ends a start tag still open (">"), before content follows.
    void closeStartTag();
    void appendEscaped(const char* text, size_t length, bool attribute);

    std::string& m_out;
    bool m_startOpen = false;  // "<name attrs" written, neither ">" nor "/>" yet
    int m_skip = 0;            // depth inside a skipped element (0: copying)
};

}  // namespace office
