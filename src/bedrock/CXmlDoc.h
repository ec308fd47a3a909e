#pragma once

// CXmlDoc: one XML document (TinyXML underneath) with path-style access
// ("root/child/grandchild"). A document and its element handles belong to
// one thread at a time.
//
// Parsing refuses documents nested deeper than kMaxDepth elements (TinyXML's
// parser and destructor recurse per level); such a document is a parse
// error like any malformed one.

#include <memory>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"
#include "bedrock/CXmlElement.h"

class TiXmlDocument;
class TiXmlVisitor;

namespace ORLEX {

class BEDROCK_API CXmlDoc {
public:
    // Deepest element nesting a parse accepts.
    static constexpr int kMaxDepth = 256;
    // Whether parse errors are logged (level 4); true at load.
    static bool m_bLogParseError;

    CXmlDoc();
    virtual ~CXmlDoc();
    CXmlDoc(const CXmlDoc&) = delete;
    CXmlDoc& operator=(const CXmlDoc&) = delete;

    // Clears the document and loads the file: 0, or -1 (null path, missing
    // or malformed file); after a failure the document is empty and the
    // error is logged as "xml parse error: 1 col:C row:R, error
    // description:D".
    int ParseFile(const char* path);
    // The same for a text in memory.
    int Parse(const char* text);
    // Whether the last parse failed.
    bool HasError() const;
    // "col:C rowR,error description:D" of the last parse.
    CData GetErrorInfo() const;
    // Writes the document to the file: 0, or -1.
    int SaveFile(const char* path) const;
    // The document as TinyXML prints it (indented, one element per line).
    CData ToString() const;
    // The same into out; the visitor walk's result.
    bool ToString(CData& out) const;
    // TinyXML's visitor walk over the document.
    bool Accept(TiXmlVisitor* visitor) const;

    // The element at an absolute path starting with the root's name
    // ("root", "root/a/b"); empty for a null path or when nothing matches.
    CXmlElement GetElement(const char* path) const;
    // Creates what is missing along "root/a/b" under the existing root and
    // returns the last element; empty for a null path, a single name (the
    // root is never created here) or when the root's name differs.
    CXmlElement AddElementStep(const char* path);
    // Appends a new child named by the second segment of "root/name" to the
    // root (also when one exists); later segments are ignored.
    CXmlElement AddElement(const char* path);

private:
    TiXmlElement* GetDOMElementStep(const CData& path) const;
    int finishParse(bool ok);

    std::unique_ptr<TiXmlDocument> m_document;
    bool m_tooDeep;  // the last parse was refused for its nesting
};

}  // namespace ORLEX
