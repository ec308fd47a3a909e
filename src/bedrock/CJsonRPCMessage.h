#pragma once

// CJsonRPCMessage: base of the JSON-RPC 2.0 messages every transport shares:
// a parsed JSON document plus a lazily created compact writer that fills a
// text buffer. A message belongs to one thread at a time.
//
// Outside input is bounded before RapidJSON sees it: a text longer than
// kMaxTextLength bytes, nested deeper than kMaxDepth arrays/objects, or not
// valid UTF-8 is a parse error, so no input can exhaust the stack or grow
// memory beyond a small multiple of its own size.

#include <cstddef>
#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"
#include "bedrock/CJsonWriter.h"

namespace ORLEX {

class CProperties;

class BEDROCK_API CJsonRPCMessage {
public:
    // Longest text parse() accepts, in bytes.
    static constexpr size_t kMaxTextLength = 16u * 1024u * 1024u;
    // Deepest nesting of arrays and objects parse() accepts (the outer
    // request object is level 1).
    static constexpr int kMaxDepth = 64;

    CJsonRPCMessage();
    virtual ~CJsonRPCMessage();
    // A message owns its document and writer; copies would share them.
    CJsonRPCMessage(const CJsonRPCMessage&) = delete;
    CJsonRPCMessage& operator=(const CJsonRPCMessage&) = delete;

    // Parses a NUL-terminated text into the document: 0, or -1 for a null,
    // invalid, too long, too deep or non-UTF-8 text (the document then keeps
    // its previous content).
    virtual int parse(const char* text);
    // Starts the message text and returns the writer where the body goes.
    virtual CJsonWriter& beginWrite() = 0;
    // Closes the open object when a writer exists (the outer object once the
    // body value is complete); does nothing otherwise.
    virtual void endWrite();
    // Appends text to the text buffer as it is, when the buffer exists. Right
    // after a member name (beginWrite) the text counts as its value.
    virtual void writeBuffer(const char* text);

    // The document's "id" member, or a shared null value.
    const rapidjson::Value& id() const;
    // The writer (and its buffer), created on first use; lives as long as
    // the message.
    CJsonWriter& getWriter();
    // The text written so far ("" before anything) and its length in bytes.
    const char* msgstr() const;
    size_t msglen() const;
    // True when the text written is one complete JSON value.
    bool isComplete() const;

    // Compact JSON of the parsed document.
    void encoder(CData& out) const;
    // Compact JSON of a value.
    static CData encoder(const rapidjson::Value& value);

    const CData& routerId() const { return m_routerId; }
    void setRouterId(const CData& id) { m_routerId = id; }

    // Adds every {"name":string,"value":string} element of an array to out
    // (CProperties::setProperty); other elements are skipped. Returns the
    // number of array elements, -1 when value is not an array.
    static int parseParamsArray(const rapidjson::Value& value, CProperties& out);

    // The parsed document (an empty null value before a successful parse).
    const rapidjson::Document& document() const;

protected:
    // A member of the document's root object, or the shared null value.
    const rapidjson::Value& member(const char* name) const;
    // Forgets the text written so far; the writer starts a new text.
    void discardText();

    // The document with the memory pool its values live in.
    struct ParsedText;
    struct ParsedTextDeleter {
        void operator()(ParsedText* p) const;
    };
    std::unique_ptr<ParsedText, ParsedTextDeleter> m_document;
    std::unique_ptr<CJsonWriter> m_writer;
    std::unique_ptr<rapidjson::StringBuffer> m_buffer;
    CData m_routerId;
};

}  // namespace ORLEX
