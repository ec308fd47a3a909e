#pragma once

#include "bedrock/CData.h"
#include "wirecore/CMessageUtil.h"
#include "wirecore/WirecoreExport.h"

#include <list>
#include <map>
#include <ostream>

namespace ORLEX {
namespace Net {

// One text message of HTTP, RTSP or SIP: start line, header fields and the
// protocol tables; the body stays with the caller. Fields are kept in byte
// order of their names (not arrival order), at most 100 from parsing.
//
// Lookups by name (GetFieldValue, HasHeader, DeleteField and the typed
// getters) take the first field in name order whose name begins with the
// asked name, ignoring ASCII case ("content-length" finds "Content-Length").
// Writes use the exact name. No lock: one thread at a time. Copies own their
// own fields and tables.
class WIRECORE_API CMessageHeader {
public:
    static const int MAX_FIELDS = 100;

    // Empty start line and fields, no protocol tables, kind EP_UNKNOWN.
    CMessageHeader();
    virtual ~CMessageHeader();
    CMessageHeader(const CMessageHeader&) = default;
    CMessageHeader& operator=(const CMessageHeader&) = default;

    // "SIP", "HTTP" or "RTSP" (exact): enables those tables, true; else false.
    bool enableProtocol(const CData& name);
    CMessageUtil& GetMessageUtil() { return m_util; }
    EP_TYPE GetType() const { return m_type; }

    // Parses a header block: returns its length in bytes up to and including
    // the empty line, or -1 (null data, a line without line feed, a bad start
    // line, a header line without colon); on -1 the message is cleared.
    int Decode(const char* data, unsigned len);
    // Empties start line, first word and fields (URI, kind, tables stay); 0.
    int Clear();
    // Start line, CR LF, "name: value" CR LF per field, CR LF.
    CData Encode() const;
    // The fields only, "name: value" CR LF each.
    void Write(std::ostream& os) const;

    const char* GetStartLine() const { return m_startLine.c_str(); }
    // First word: the method of a request, the version of a response.
    CData method() const { return m_firstWord; }
    int SetMethod(const char* method);
    // Second word: the URI of a request, the status code text of a response.
    const CData& GetURI() const { return m_secondWord; }
    void SetURI(const char* uri);
    // The method of a request; otherwise the "CSeq" text after its first
    // space (all of it when it holds none).
    CData GetMethod() const;
    // The decimal between the start line's first and second space; -1 when
    // there are fewer than two spaces.
    int GetStateCode() const;
    // The reason phrase after the first two words; "" when none. Valid until
    // the start line changes.
    const char* GetReason() const;
    // Start line "method uri version" (note the argument order); 0.
    int SetRequestLine(const CData& uri, const CData& method, const CData& version);
    // Start line "version code reason"; a null reason changes nothing; 0.
    int SetResponseLine(const CData& version, int code, const char* reason);

    // Value of the field found for name, or empty.
    CData GetFieldValue(const char* name) const;
    // Stores the value, spaces trimmed, under exactly that name; 0 (-1 for a
    // null name).
    int SetFieldValue(const char* name, const char* value);
    bool HasHeader(const char* name) const;
    // Removes the first field found for name; 0, or -1 when none.
    int DeleteField(const char* name);
    // Appends the names in order; returns how many.
    int GetHeaderNames(std::list<CData>& names) const;
    int GetHeaderCount() const { return static_cast<int>(m_fields.size()); }
    // Appends ";key=value" to the field named exactly fieldName; -1 when the
    // key or value is null or there is no such field, else 0.
    int AddParam(const CData& fieldName, const char* key, const char* value);
    // Text after "key=" (up to the next ';') behind the first ';' of the field
    // named exactly fieldName; empty when anything is missing.
    CData GetParam(const CData& fieldName, const char* key) const;

    // Typed fields: the setters taking text store it unchanged (-1 for null).
    int SetCallID(const char* text);
    int SetContact(const char* text);
    int SetContentType(const char* text);
    int SetFrom(const char* text);
    int SetTo(const char* text);
    int SetVia(const char* text);
    int SetContentLength(int n);
    int SetMaxForwards(int n);
    // The number; on a SIP request also its method ("n METHOD"), which is
    // where GetMethod of a SIP response finds it.
    int SetCSeq(int n);
    int SetRoute(const CData& route);
    CData GetContentType() const;
    CData GetFrom() const;
    CData GetCallID() const;
    CData GetContact() const;
    CData GetRoute() const;
    // "To" up to its first ';'.
    CData GetTo() const;
    // Leading spaces, optional minus, digits; 0 when absent or not a number.
    int GetContentLength() const;
    int GetCSeq() const;
    int GetMaxForwards() const;
    // Puts a new first hop in front of "Via" ("new,old"); -1 for null.
    int AddVia(const char* text);
    // "Via" up to its first ','.
    CData GetVia() const;
    // Cuts the first hop off a multi-hop "Via" and returns it; a single hop
    // stays and the result is empty.
    CData RemoveVia();
    // Does nothing; 0.
    int RemoveVia(const CData& via);

protected:
    // One trimmed line; line 1 is the start line. 0, or -1 on failure.
    int ParseLine(CData& line, int lineNo);

private:
    typedef std::map<CData, CData> FieldMap;
    FieldMap::const_iterator findField(const char* name) const;
    int setExact(const char* name, const CData& value);
    int intField(const char* name) const;

    FieldMap m_fields;
    CData m_startLine;
    CData m_firstWord;
    CData m_secondWord;
    CMessageUtil m_util;
    EP_TYPE m_type = EP_UNKNOWN;
    bool m_sip = false;  // SIP tables enabled (SetCSeq)
};

}  // namespace Net
}  // namespace ORLEX
