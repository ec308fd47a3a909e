#pragma once

// SIP message model (namespace ORLEX::SIP): the header classes. A header
// line is "Name: value"; typed headers exist for Via, From, To, Call-ID,
// CSeq, Max-Forwards and Content-Length (names byte-exact), every other
// name is a CGenericHeader, and the 22 list-header names hold their
// comma-separated values as items (CSIPListHeader). Every header counts as
// "CSIPHeader" in the live-object statistics. One thread at a time.

#include "bedrock/CData.h"
#include "bedrock/CProperties.h"
#include "bedrock/CStrReader.h"
#include "wirecore/CSIPUri.h"
#include "wirecore/WirecoreExport.h"

#include <list>
#include <ostream>
#include <vector>

namespace ORLEX {
namespace SIP {

class WIRECORE_API CSIPHeader {
public:
    explicit CSIPHeader(const CData& name);
    CSIPHeader(const CSIPHeader& o);
    CSIPHeader& operator=(const CSIPHeader&) = delete;
    virtual ~CSIPHeader();

    // The whole line encode writes.
    virtual CData toString() const;
    // name ": " value "\r\n".
    virtual std::ostream& encode(std::ostream& out) const;
    virtual std::ostream& encodeValue(std::ostream& out) const = 0;
    // Parses the value text: 0, or non-zero when it does not parse.
    virtual int parseValue(const CData& text) = 0;
    // The text encodeValue writes.
    virtual CData valueString() const;
    // A new deep copy (the caller owns it).
    virtual CSIPHeader* clone() const = 0;

    const CData& name() const { return m_name; }
    bool isList() const { return m_isList; }

protected:
    CData m_name;
    bool m_isList = false;
};

class WIRECORE_API CParameterHeader : public CSIPHeader {
public:
    explicit CParameterHeader(const CData& name) : CSIPHeader(name) {}
    // Nothing without parameters, else ";" pairs joined by ";".
    std::ostream& encodeValue(std::ostream& out) const override;
    // The parameter's value, empty when absent.
    CData getParam(const char* name) const;
    // Adds the ";"-separated name=value pairs: 0.
    int parseParams(const CData& text);
    const ORLEX::CProperties& params() const { return m_params; }

protected:
    ORLEX::CProperties m_params;
};

// name-addr (form 1, with angle brackets) or a bare URI (form 2).
class WIRECORE_API CAddressImp {
public:
    // From the reader's position: 0, or -1 when a URI in angle brackets that
    // comes first does not parse.
    int parse(ORLEX::CStrReader& reader);
    std::ostream& encode(std::ostream& out) const;

    int m_form = 1;
    CData m_displayName;
    CSIPUri m_uri;
};

class WIRECORE_API CAddressHeader : public CParameterHeader {
public:
    explicit CAddressHeader(const CData& name) : CParameterHeader(name) {}
    std::ostream& encodeValue(std::ostream& out) const override;
    // The address, then ";" parameters: 0 or -1.
    int parseValue(const CData& text) override;
    const CAddressImp& address() const { return m_address; }

protected:
    CAddressImp m_address;
};

class WIRECORE_API CFrom : public CAddressHeader {
public:
    CFrom() : CAddressHeader("From") {}
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CFrom(*this); }
    const CData& tag() const { return m_tag; }

private:
    CData m_tag;
};

class WIRECORE_API CTo : public CAddressHeader {
public:
    CTo() : CAddressHeader("To") {}
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CTo(*this); }
    const CData& tag() const { return m_tag; }

private:
    CData m_tag;
};

class WIRECORE_API CVia : public CParameterHeader {
public:
    CVia() : CParameterHeader("Via") {}
    std::ostream& encodeValue(std::ostream& out) const override;
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CVia(*this); }
    const CData& protocol() const { return m_protocol; }
    const CData& sentBy() const { return m_sentBy; }
    const CData& branch() const { return m_branch; }

private:
    CData m_protocol;
    CData m_sentBy;
    CData m_branch;
};

class WIRECORE_API CCallID : public CSIPHeader {
public:
    CCallID() : CSIPHeader("Call-ID") {}
    std::ostream& encodeValue(std::ostream& out) const override;
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CCallID(*this); }
    const CData& id() const { return m_id; }
    const CData& host() const { return m_host; }

private:
    CData m_id;
    CData m_host;
};

class WIRECORE_API CSeq : public CSIPHeader {
public:
    CSeq() : CSIPHeader("CSeq") {}
    std::ostream& encodeValue(std::ostream& out) const override;
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CSeq(*this); }
    int number() const { return m_number; }
    const CData& method() const { return m_method; }

private:
    int m_number = 0;
    CData m_method;
};

class WIRECORE_API CContentLength : public CSIPHeader {
public:
    CContentLength() : CSIPHeader("Content-Length") {}
    std::ostream& encodeValue(std::ostream& out) const override;
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CContentLength(*this); }
    int length() const { return m_length; }

private:
    int m_length = 0;
};

class WIRECORE_API CMaxForwards : public CSIPHeader {
public:
    CMaxForwards() : CSIPHeader("Max-Forwards") {}
    std::ostream& encodeValue(std::ostream& out) const override;
    // setHops of the number; 0 in any case.
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CMaxForwards(*this); }
    // 0 to 255 stores the value: 0; else -1 and the old value stays.
    int setHops(int hops);
    int hops() const { return m_hops; }

private:
    int m_hops = 0;
};

class WIRECORE_API CGenericHeader : public CParameterHeader {
public:
    explicit CGenericHeader(const CData& name) : CParameterHeader(name) {}
    // The value text only.
    std::ostream& encodeValue(std::ostream& out) const override;
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CGenericHeader(*this); }
    const CData& value() const { return m_value; }

private:
    CData m_value;
};

class WIRECORE_API CSIPListHeader : public CSIPHeader {
public:
    explicit CSIPListHeader(const CData& name);
    CSIPListHeader(const CSIPListHeader& o);
    ~CSIPListHeader() override;
    // The items' values joined by ",".
    std::ostream& encodeValue(std::ostream& out) const override;
    // Adds one item per comma-separated value (commas inside double quotes
    // or angle brackets do not separate): 0, or -1 when an item fails.
    int parseValue(const CData& text) override;
    CSIPHeader* clone() const override { return new CSIPListHeader(*this); }
    // Appends an item (owned from now on).
    void add(CSIPHeader* item);
    const std::list<CSIPHeader*>& items() const { return m_items; }

    // The comma-separated pieces of a value, trimmed; quotes and angle
    // brackets keep their commas.
    static std::vector<CData> splitItems(const CData& text);

private:
    std::list<CSIPHeader*> m_items;
};

// One of the 22 list-header names (byte-exact).
WIRECORE_API bool isListHeader(const CData& name);
// A new header of the class the name selects (the caller owns it).
WIRECORE_API CSIPHeader* createHeader(const CData& name);

}  // namespace SIP
}  // namespace ORLEX
