#pragma once

// SIP message model (namespace ORLEX::SIP): start lines, the header list and
// the request / response messages. A message is one UDP datagram's text; its
// body is not modelled (parsing stops at the empty line that ends the
// headers). One thread at a time.

#include "bedrock/CData.h"
#include "wirecore/CSIPHeaders.h"
#include "wirecore/CSIPUri.h"
#include "wirecore/WirecoreExport.h"

#include <list>
#include <ostream>

namespace ORLEX {
namespace SIP {

class WIRECORE_API CSIPStartLine {
public:
    virtual ~CSIPStartLine() = default;
    // 0, or -1 when the line is not acceptable.
    virtual int parse(const CData& line) = 0;
    virtual CData toString() const;
    virtual std::ostream& encode(std::ostream& out) const = 0;
};

class WIRECORE_API CRequestLine : public CSIPStartLine {
public:
    // "METHOD uri SIP/2.0": -1 for a method outside the table, a URI that is
    // not sip/sips, or another version.
    int parse(const CData& line) override;
    std::ostream& encode(std::ostream& out) const override;

    CData m_version = "SIP/2.0";
    CData m_method;
    CSIPUri m_uri;
};

class WIRECORE_API CStatusLine : public CSIPStartLine {
public:
    // "version code reason": always 0.
    int parse(const CData& line) override;
    std::ostream& encode(std::ostream& out) const override;

    CData m_version = "SIP/2.0";
    int m_statusCode = 200;
    CData m_reason;
};

// The owned headers of a message, in order.
class WIRECORE_API CHeaderList {
public:
    CHeaderList() = default;
    CHeaderList(const CHeaderList&) = delete;
    CHeaderList& operator=(const CHeaderList&) = delete;
    ~CHeaderList();

    // The first header of exactly that name, or null.
    CSIPHeader* find(const CData& name) const;
    // Deletes a header of the same name, then appends h (owned).
    void set(CSIPHeader* h);
    // Takes the first header of that name out (the caller owns it), or null.
    CSIPHeader* remove(const CData& name);
    // Puts h (owned) where old stands and deletes old; false when old is absent.
    bool replace(CSIPHeader* old, CSIPHeader* h);
    std::ostream& encode(std::ostream& out) const;
    const std::list<CSIPHeader*>& headers() const { return m_headers; }

private:
    std::list<CSIPHeader*> m_headers;
};

class WIRECORE_API CSIPMessage {
public:
    // Seven empty standard headers: Via (list), To, From, Max-Forwards,
    // Call-ID, CSeq, Content-Length.
    CSIPMessage();
    CSIPMessage(const CSIPMessage&) = delete;
    CSIPMessage& operator=(const CSIPMessage&) = delete;
    virtual ~CSIPMessage();

    // Start line, then header lines up to the empty line: 0, or -1 at the
    // first line that fails (what was parsed before stays).
    int parse(const char* text, int length);
    // Start line, headers, "\r\n".
    virtual std::ostream& encode(std::ostream& out) const;
    virtual CSIPStartLine& startLine() = 0;
    virtual const CSIPStartLine& startLine() const = 0;

    CSeq* cseq() const { return m_cseq; }
    CFrom* from() const { return m_from; }
    CTo* to() const { return m_to; }
    CCallID* callId() const { return m_callId; }
    CMaxForwards* maxForwards() const { return m_maxForwards; }
    CSIPListHeader* via() const { return m_via; }
    CContentLength* contentLength() const { return m_contentLength; }
    CHeaderList& headers() { return m_headerList; }
    const CHeaderList& headers() const { return m_headerList; }

private:
    int parseHeaderLine(const CData& line);
    // Points the typed member at h when old was one of them.
    void retarget(CSIPHeader* old, CSIPHeader* h);

    CSeq* m_cseq;
    CFrom* m_from;
    CTo* m_to;
    CCallID* m_callId;
    CMaxForwards* m_maxForwards;
    CSIPListHeader* m_via;
    CContentLength* m_contentLength;
    CHeaderList m_headerList;
};

class WIRECORE_API CSIPRequest : public CSIPMessage {
public:
    CSIPStartLine& startLine() override { return m_requestLine; }
    const CSIPStartLine& startLine() const override { return m_requestLine; }
    CRequestLine& requestLine() { return m_requestLine; }

private:
    CRequestLine m_requestLine;
};

class WIRECORE_API CSIPResponse : public CSIPMessage {
public:
    CSIPStartLine& startLine() override { return m_statusLine; }
    const CSIPStartLine& startLine() const override { return m_statusLine; }
    CStatusLine& statusLine() { return m_statusLine; }

private:
    CStatusLine m_statusLine;
};

// The first of REGISTER, INVITE, ACK, CANCEL, OPTIONS, BYE, MESSAGE, INFO
// that the text begins with, else "UNKNOWN".
WIRECORE_API const char* lookupMethod(const CData& text);
// True for "UNKNOWN" or a text beginning with it.
WIRECORE_API bool isUnknownMethod(const CData& text);
// True when the text begins with "SIP/2.0" (a response).
WIRECORE_API bool isResponse(const char* text);

}  // namespace SIP
}  // namespace ORLEX
