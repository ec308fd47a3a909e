#include "bedrock/CXmlElement.h"

#include <tinyxml.h>

#include "bedrock/CElementPath.h"

namespace ORLEX {

namespace {

TiXmlElement* nthChild(TiXmlElement* parent, const char* name, int index) {
    if (parent == nullptr || name == nullptr || index < 0) {
        return nullptr;
    }
    TiXmlElement* child = parent->FirstChildElement(name);
    for (int i = 0; child != nullptr && i < index; ++i) {
        child = child->NextSiblingElement(name);
    }
    return child;
}

}  // namespace

CXmlElement CXmlElement::GetSubElement(const char* name, int index) const {
    return CXmlElement(nthChild(m_element, name, index), m_document);
}

CXmlElement CXmlElement::GetSubElementStep(const char* path) const {
    if (m_element == nullptr || path == nullptr) {
        return CXmlElement();
    }
    CElementPath steps;
    steps.split(CData(path));
    TiXmlElement* current = m_element;
    CData step;
    while (steps.next(step) && !step.empty()) {
        current = current->FirstChildElement(step.c_str());
        if (current == nullptr) {
            return CXmlElement();
        }
    }
    return CXmlElement(current, m_document);
}

CXmlElement CXmlElement::AddSubElement(const char* name) {
    if (m_element == nullptr || name == nullptr) {
        return CXmlElement();
    }
    TiXmlNode* child = m_element->LinkEndChild(new TiXmlElement(name));
    return CXmlElement(child != nullptr ? child->ToElement() : nullptr, m_document);
}

int CXmlElement::RemoveSubElement(const char* name, int index) {
    TiXmlElement* child = nthChild(m_element, name, index);
    if (child == nullptr) {
        return -1;
    }
    return m_element->RemoveChild(child) ? 0 : -1;
}

int CXmlElement::SetAttribute(const char* name, const char* value) {
    if (m_element == nullptr || name == nullptr || value == nullptr) {
        return -1;
    }
    m_element->SetAttribute(name, value);
    return 0;
}

int CXmlElement::SetAttribute(const char* name, int value) {
    return SetAttribute(name, CData(value).c_str());
}

int CXmlElement::SetAttribute(const char* name, double value) {
    return SetAttribute(name, CData(value, 4).c_str());
}

CData CXmlElement::GetAttribute(const char* name) const {
    if (m_element == nullptr || name == nullptr) {
        return CData("");
    }
    const char* value = m_element->Attribute(name);
    return CData(value != nullptr ? value : "");
}

int CXmlElement::SetElementText(const char* text) {
    if (m_element == nullptr || text == nullptr) {
        return -1;
    }
    TiXmlNode* first = m_element->FirstChild();
    if (first != nullptr) {
        first->SetValue(text);
    } else {
        m_element->LinkEndChild(new TiXmlText(text));
    }
    return 0;
}

int CXmlElement::SetElementText(int value) {
    return SetElementText(CData(value).c_str());
}

int CXmlElement::SetElementText(unsigned int value) {
    return SetElementText(CData(value).c_str());
}

int CXmlElement::SetElementText(float value) {
    return SetElementText(CData(static_cast<double>(value), 4).c_str());
}

CData CXmlElement::GetElementText() const {
    if (m_element == nullptr || m_element->FirstChild() == nullptr) {
        return CData("");
    }
    const char* text = m_element->GetText();
    return CData(text != nullptr ? text : "");
}

bool CXmlElement::Accept(TiXmlVisitor* visitor) const {
    return m_element != nullptr && visitor != nullptr && m_element->Accept(visitor);
}

}  // namespace ORLEX
