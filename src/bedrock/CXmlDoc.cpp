#include "bedrock/CXmlDoc.h"

#include <tinyxml.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bedrock/CElementPath.h"
#include "bedrock/Logging.h"

namespace ORLEX {

bool CXmlDoc::m_bLogParseError = true;

namespace {

const char* const kTooDeep = "Element nesting too deep.";

// Whether the element nesting of an XML text stays within the limit, counted
// the way TinyXML descends: a start tag that does not close itself opens a
// level, an end tag closes one; comments, CDATA, declarations and
// processing instructions are skipped, and quoted attribute values are not
// looked into. Counting too many is harmless (the text is refused); the scan
// never counts fewer levels than the parser would descend before it stops.
bool withinDepth(const char* p, size_t n, int limit) {
    int depth = 0;
    size_t i = 0;
    auto startsWith = [&](const char* s) {
        const size_t len = std::strlen(s);
        return n - i >= len && std::memcmp(p + i, s, len) == 0;
    };
    auto skipPast = [&](const char* end) {
        const size_t len = std::strlen(end);
        const void* at = ::memmem(p + i, n - i, end, len);
        i = at == nullptr ? n : static_cast<size_t>(static_cast<const char*>(at) - p) + len;
    };
    while (i < n) {
        const void* lt = std::memchr(p + i, '<', n - i);
        if (lt == nullptr) {
            break;
        }
        i = static_cast<size_t>(static_cast<const char*>(lt) - p) + 1;
        if (i >= n) {
            break;
        }
        if (startsWith("!--")) {
            skipPast("-->");
        } else if (startsWith("![CDATA[")) {
            skipPast("]]>");
        } else if (p[i] == '?') {
            skipPast("?>");
        } else if (p[i] == '!') {
            skipPast(">");
        } else if (p[i] == '/') {
            if (depth > 0) {
                --depth;
            }
            skipPast(">");
        } else {
            char quote = 0;
            size_t j = i;
            for (; j < n; ++j) {
                const char c = p[j];
                if (quote != 0) {
                    if (c == quote) {
                        quote = 0;
                    }
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            const bool selfClosing = j < n && p[j - 1] == '/';
            i = j < n ? j + 1 : n;
            if (!selfClosing && ++depth > limit) {
                return false;
            }
        }
    }
    return true;
}

// Splits the path of an element to add; false when there is none or it names
// no element below the root.
bool splitAddPath(const char* path, CElementPath& steps) {
    if (path == nullptr) {
        return false;
    }
    steps.split(CData(path));
    return steps.count() > 2;
}

}  // namespace

CXmlDoc::CXmlDoc() : m_document(new TiXmlDocument), m_tooDeep(false) {}

CXmlDoc::~CXmlDoc() = default;

int CXmlDoc::finishParse(bool ok) {
    if (ok && !m_document->Error()) {
        return 0;
    }
    // A document that failed to parse is left empty, not half-built.
    m_document->Clear();
    if (m_bLogParseError) {
        ORLEX_LOG_WARNING("xml parse error: " << 1 << " col:" << m_document->ErrorCol() << " row:"
                                              << m_document->ErrorRow() << ", error description:"
                                              << (m_tooDeep ? kTooDeep : m_document->ErrorDesc()));
    }
    return -1;
}

int CXmlDoc::ParseFile(const char* path) {
    if (path == nullptr) {
        return -1;
    }
    m_document->Clear();
    m_document->ClearError();
    m_tooDeep = false;
    std::ifstream in(path, std::ios::binary);
    if (in.is_open()) {
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (!withinDepth(text.data(), text.size(), kMaxDepth)) {
            m_tooDeep = true;
            return finishParse(false);
        }
    }
    return finishParse(m_document->LoadFile(path, TIXML_DEFAULT_ENCODING));
}

int CXmlDoc::Parse(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    m_document->Clear();
    m_document->ClearError();
    m_tooDeep = false;
    if (!withinDepth(text, std::strlen(text), kMaxDepth)) {
        m_tooDeep = true;
        return finishParse(false);
    }
    m_document->Parse(text, nullptr, TIXML_DEFAULT_ENCODING);
    return finishParse(true);
}

bool CXmlDoc::HasError() const {
    return m_tooDeep || m_document->Error();
}

CData CXmlDoc::GetErrorInfo() const {
    std::ostringstream os;
    os << "col:" << m_document->ErrorCol() << " row" << m_document->ErrorRow()
       << ",error description:" << (m_tooDeep ? kTooDeep : m_document->ErrorDesc());
    return CData(os.str());
}

int CXmlDoc::SaveFile(const char* path) const {
    if (path == nullptr) {
        return -1;
    }
    return m_document->SaveFile(path) ? 0 : -1;
}

CData CXmlDoc::ToString() const {
    CData out;
    ToString(out);
    return out;
}

bool CXmlDoc::ToString(CData& out) const {
    TiXmlPrinter printer;
    const bool ok = m_document->Accept(&printer);
    out = CData(printer.CStr(), static_cast<int>(printer.Size()));
    return ok;
}

bool CXmlDoc::Accept(TiXmlVisitor* visitor) const {
    return visitor != nullptr && m_document->Accept(visitor);
}

TiXmlElement* CXmlDoc::GetDOMElementStep(const CData& path) const {
    TiXmlElement* current = m_document->FirstChildElement();
    if (current == nullptr) {
        return nullptr;
    }
    CElementPath steps;
    steps.split(path);
    if (steps.count() == 2) {
        return path == current->Value() ? current : nullptr;
    }
    CData step;
    steps.next(step);
    if (step != current->Value()) {
        return nullptr;
    }
    while (steps.next(step) && !step.empty()) {
        current = current->FirstChildElement(step.c_str());
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

CXmlElement CXmlDoc::GetElement(const char* path) const {
    if (path == nullptr) {
        return CXmlElement();
    }
    return CXmlElement(GetDOMElementStep(CData(path)), nullptr);
}

CXmlElement CXmlDoc::AddElementStep(const char* path) {
    CElementPath steps;
    if (!splitAddPath(path, steps)) {
        return CXmlElement();
    }
    CData soFar;
    steps.next(soFar);
    TiXmlElement* current = GetDOMElementStep(soFar);
    if (current == nullptr) {
        return CXmlElement();
    }
    CData step;
    while (steps.next(step) && !step.empty()) {
        soFar += "/";
        soFar += step;
        if (GetDOMElementStep(soFar) == nullptr) {
            current->LinkEndChild(new TiXmlElement(step.c_str()));
        }
        current = GetDOMElementStep(soFar);
        if (current == nullptr) {
            return CXmlElement();  // a name with "/" inside cannot be looked up
        }
    }
    return CXmlElement(current, nullptr);
}

CXmlElement CXmlDoc::AddElement(const char* path) {
    CElementPath steps;
    if (!splitAddPath(path, steps)) {
        return CXmlElement();
    }
    CData rootName;
    CData childName;
    steps.next(rootName);
    steps.next(childName);
    TiXmlElement* root = GetDOMElementStep(rootName);
    if (root == nullptr || childName.empty()) {
        return CXmlElement();
    }
    TiXmlNode* child = root->LinkEndChild(new TiXmlElement(childName.c_str()));
    return CXmlElement(child != nullptr ? child->ToElement() : nullptr, nullptr);
}

}  // namespace ORLEX
