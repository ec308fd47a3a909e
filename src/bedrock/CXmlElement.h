#pragma once

// CXmlElement: a light, freely copied handle on one element of a CXmlDoc
// (null = empty handle). Handles become invalid when their element is
// removed, the document parses again or is destroyed. Same thread as the
// document.

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

class TiXmlDocument;
class TiXmlElement;
class TiXmlVisitor;

namespace ORLEX {

class BEDROCK_API CXmlElement {
public:
    CXmlElement() : m_element(nullptr), m_document(nullptr) {}
    CXmlElement(TiXmlElement* element, TiXmlDocument* document)
        : m_element(element), m_document(document) {}

    bool isEmpty() const { return m_element == nullptr; }
    bool operator==(const TiXmlElement* e) const { return m_element == e; }
    bool operator!=(const TiXmlElement* e) const { return m_element != e; }
    TiXmlElement* element() const { return m_element; }

    // The index-th (from 0) child element called name; empty when there is
    // none, for a null name or an empty handle.
    CXmlElement GetSubElement(const char* name, int index) const;
    // The element at a path relative to this one ("a/b": first child a, its
    // first child b); the walk ends at the first empty segment; empty when a
    // step is missing.
    CXmlElement GetSubElementStep(const char* path) const;
    // Appends a new child element called name and returns it; empty for an
    // empty handle or a null name.
    CXmlElement AddSubElement(const char* name);
    // Removes the index-th child called name with its subtree: 0, or -1.
    int RemoveSubElement(const char* name, int index);

    // Adds or replaces an attribute: 0, or -1 for a null name, a null value
    // or an empty handle.
    int SetAttribute(const char* name, const char* value);
    // Decimal text.
    int SetAttribute(const char* name, int value);
    // Fixed-point text with 4 decimals.
    int SetAttribute(const char* name, double value);
    // The attribute's value; "" when absent, for a null name or empty handle.
    CData GetAttribute(const char* name) const;

    // Replaces the value of the first child node (whatever its kind) or
    // appends a text node: 0, or -1 for a null text or an empty handle.
    int SetElementText(const char* text);
    int SetElementText(int value);
    int SetElementText(unsigned int value);
    // Fixed-point text with 4 decimals.
    int SetElementText(float value);
    // The text of a first child text node; "" otherwise.
    CData GetElementText() const;

    // TinyXML's visitor walk over the element; false for an empty handle.
    bool Accept(TiXmlVisitor* visitor) const;

private:
    TiXmlElement* m_element;
    TiXmlDocument* m_document;  // carried along, not used
};

}  // namespace ORLEX
