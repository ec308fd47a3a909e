#pragma once

// CJsonRPCRequest: a JSON-RPC request (method, id, params). Transports derive
// their request classes from it and override isAsnych/startAsynch to offer
// deferred replies. One thread uses a request at a time.

#include <cstdint>

#include "bedrock/BedrockExport.h"
#include "bedrock/CJsonRPCMessage.h"

namespace ORLEX {

class CIJsonRPCAsynchContext;

class BEDROCK_API CJsonRPCRequest : public CJsonRPCMessage {
public:
    // Empty method, id 0, empty document.
    CJsonRPCRequest();
    ~CJsonRPCRequest() override;

    // A new request (the caller deletes it) with the method ("" for null) and
    // the next number of the process-wide request counter (from 1) as id.
    static CJsonRPCRequest* createRequest(const char* method);

    // Parses the text; takes a string "method" member as the method and an
    // "id" that fits a signed 32-bit integer as the id (other ids leave it
    // alone). 0, or -1 for a text that does not parse (method and id kept).
    int parse(const char* text) override;
    // Writes {"jsonrpc":"2.0","method":M,"id":N,"params": and returns the
    // writer for the params value; the caller then calls endWrite.
    CJsonWriter& beginWrite() override;

    // False here: the reply is sent when the handler returns.
    virtual bool isAsnych();
    // Null here. Transport requests hand out one deferred-reply context,
    // owned by the handler until it calls release().
    virtual CIJsonRPCAsynchContext* startAsynch();

    CData& method() { return m_method; }
    const CData& method() const { return m_method; }
    uint32_t intID() const { return m_id; }

    // The document's "params" member (a shared null value when absent).
    const rapidjson::Value& params() const;
    // Named members of an object "params": true and out set when the member
    // exists with the right type (string; integer fitting int32; integer
    // fitting uint32; any number), else false and out untouched.
    bool getParamString(const char* name, CData& out) const;
    bool getParamInt(const char* name, int& out) const;
    bool getParamUInt(const char* name, unsigned& out) const;
    bool getParamDouble(const char* name, double& out) const;
    // The matching getter's value, or def.
    int getParamValue(const char* name, int def) const;
    unsigned getParamValue(const char* name, unsigned def) const;
    double getParamValue(const char* name, double def) const;

private:
    uint32_t m_id;
    CData m_method;
};

}  // namespace ORLEX
