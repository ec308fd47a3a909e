#pragma once

// CJsonRPCResponse: a JSON-RPC reply. Built from a request it already holds
// {"jsonrpc":"2.0","id":I,"method":M and the handler completes it with a
// result or an error. Reply texts (compact, members in this order):
//   {"jsonrpc":"2.0","id":I,"method":M,"result":R}
//   {"jsonrpc":"2.0","id":I,"method":M,"error":{"code":C,"message":T}}
// and without a request {"jsonrpc":"2.0","id":null,"result":R} (or "error").
// One thread uses a response at a time.

#include <cstdint>
#include <string>

#include "bedrock/BedrockExport.h"
#include "bedrock/CJsonRPCMessage.h"

namespace ORLEX {

class CJsonRPCRequest;

class BEDROCK_API CJsonRPCResponse : public CJsonRPCMessage {
public:
    // Standard error codes.
    static constexpr int kParseError = -32700;
    static constexpr int kInvalidRequest = -32600;
    static constexpr int kMethodNotFound = -32601;
    static constexpr int kInvalidParams = -32602;
    static constexpr int kInternalError = -32603;

    // An empty response: to parse a reply, or to write one without request.
    CJsonRPCResponse();
    // Writes the head with r's "id" member, then "method" with r's method.
    explicit CJsonRPCResponse(CJsonRPCRequest& r);
    ~CJsonRPCResponse() override;

    // Writes the head with `id` unless written, then the "method" member;
    // returns 0. Used by deferred replies.
    int init(const CData& method, const rapidjson::Value& id);
    // Parses a reply; an object "error" sets isError, an integer "code" the
    // error code and a string "message" the error text. 0, or -1.
    int parse(const char* text) override;

    const CData& method() const { return m_method; }
    void method(const CData& m) { m_method = m; }
    // The document's "result" member (a shared null value when absent).
    const rapidjson::Value& result() const;

    // Writes the head (null id) unless written, then the "result" key, and
    // returns the writer for the result value; the caller calls endWrite.
    // Anything written after the head before is discarded first, so one
    // response always holds one reply.
    CJsonWriter& beginWrite() override;
    // Result "success", closed.
    void writeSuccess();
    // Error with the standard text of the code (CFormatMessage for others,
    // "???" when that is empty), closed.
    void writeError(int code);
    // Error with text (null counts as ""), closed. A reply already begun is
    // discarded and the error written in its place.
    void writeError(int code, const char* text);
    // The same with a "data" member holding `data` (omitted when null).
    void writeError(int code, const char* text, const char* data);

    bool isError() const { return m_isError; }
    int errorCode() const { return m_errorCode; }
    CData errorMessag() const { return m_errorText; }

    // The text writeError(code) uses.
    static std::string errorText(int code);

private:
    enum class IdKind { Null, Int, String };

    void writeHead(const rapidjson::Value& id);
    void writeMethod(const CData& method);
    // Drops a begun body and puts back the head (and "method" when it was
    // written), so that the next member can follow.
    void rewind();

    bool m_isError;
    int32_t m_errorCode;
    CData m_errorText;
    CData m_method;
    bool m_headWritten;
    // What the head carries, kept so that a begun reply can be rewritten.
    bool m_methodWritten;
    IdKind m_idKind;
    int m_idInt;
    std::string m_idString;
    size_t m_headEnd;  // text length right after the head (and "method")
};

}  // namespace ORLEX
