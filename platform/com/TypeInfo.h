#pragma once

// Type-library descriptions: what a dispatch interface, an event interface
// and a class declare (member names, DISPIDs, kinds, parameter names and
// types). A server's dispatch and event tables produce their ITypeInfo; a
// module's ITypeLib gathers them with its classes. Both are read-only after
// construction (any thread) and live as long as their module; AddRef and
// Release count nothing.

#include <deque>
#include <string>
#include <vector>

#include "platform/com/ComInterfaces.h"

enum TYPEKIND { TKIND_DISPATCH = 4, TKIND_COCLASS = 5 };

namespace com {

struct ParamDesc {
    std::string name;
    VARTYPE vt = VT_EMPTY;
    bool operator==(const ParamDesc& o) const { return name == o.name && vt == o.vt; }
};

enum class MemberKind { Method, Property };

// One member: a method (type = result, VT_EMPTY for none) or a property
// (type = its value; canGet / canPut; params are the index arguments of an
// indexed property).
struct MemberDesc {
    std::string name;
    DISPID memid = DISPID_UNKNOWN;
    MemberKind kind = MemberKind::Method;
    VARTYPE type = VT_EMPTY;
    bool canGet = false;
    bool canPut = false;
    std::vector<ParamDesc> params;
    bool operator==(const MemberDesc& o) const {
        return name == o.name && memid == o.memid && kind == o.kind && type == o.type &&
               canGet == o.canGet && canPut == o.canPut && params == o.params;
    }
};

// The name of a variant kind as a type library writes it ("long", "BSTR").
COM_API const char* TypeName(VARTYPE vt);

}  // namespace com

class COM_API ITypeInfo {
public:
    // A dispatch (or event) interface.
    ITypeInfo(std::string name, REFGUID guid, std::vector<com::MemberDesc> members);
    // A class with its default dispatch interface and its event interface
    // (either may be null).
    ITypeInfo(std::string name, REFGUID clsid, std::string helpString,
              const ITypeInfo* defaultInterface, const ITypeInfo* eventInterface);

    ULONG AddRef() const { return 1; }
    ULONG Release() const { return 1; }

    const std::string& Name() const { return m_name; }
    const GUID& Guid() const { return m_guid; }
    TYPEKIND Kind() const { return m_kind; }
    const std::string& HelpString() const { return m_help; }
    const std::vector<com::MemberDesc>& Members() const { return m_members; }
    // The member with the DISPID (first match), or null.
    const com::MemberDesc* FindMember(DISPID memid) const;
    const ITypeInfo* DefaultInterface() const { return m_default; }
    const ITypeInfo* EventInterface() const { return m_events; }
    // The declaration in the interface-definition language, one member a line
    // ("[id(9)] long Login();"), for reading and comparing.
    std::string Text() const;

private:
    std::string m_name;
    GUID m_guid;
    TYPEKIND m_kind;
    std::string m_help;
    std::vector<com::MemberDesc> m_members;
    const ITypeInfo* m_default = nullptr;
    const ITypeInfo* m_events = nullptr;
};

namespace com {

// A class of a type library.
struct CoClassDesc {
    std::string name;
    CLSID clsid = CLSID_NULL;
    std::string helpString;
    const ITypeInfo* defaultInterface = nullptr;
    const ITypeInfo* eventInterface = nullptr;
};

}  // namespace com

class COM_API ITypeLib {
public:
    // The interfaces are borrowed (they live in their tables); the classes
    // become type infos of the library.
    ITypeLib(std::string name, REFGUID libid, WORD major, WORD minor, LCID lcid,
             std::string helpString, std::vector<const ITypeInfo*> interfaces,
             const std::vector<com::CoClassDesc>& classes);
    ITypeLib(const ITypeLib&) = delete;
    ITypeLib& operator=(const ITypeLib&) = delete;

    ULONG AddRef() const { return 1; }
    ULONG Release() const { return 1; }

    const std::string& Name() const { return m_name; }
    const GUID& LibId() const { return m_libid; }
    WORD MajorVersion() const { return m_major; }
    WORD MinorVersion() const { return m_minor; }
    LCID Lcid() const { return m_lcid; }
    const std::string& HelpString() const { return m_help; }
    // Interfaces first, then classes.
    UINT GetTypeInfoCount() const { return static_cast<UINT>(m_infos.size()); }
    HRESULT GetTypeInfo(UINT index, ITypeInfo** out) const;
    // E_INVALIDARG when no type has the GUID.
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** out) const;
    // The whole library in the interface-definition language.
    std::string Text() const;

private:
    std::string m_name;
    GUID m_libid;
    WORD m_major;
    WORD m_minor;
    LCID m_lcid;
    std::string m_help;
    std::deque<ITypeInfo> m_classes;
    std::vector<const ITypeInfo*> m_infos;
};
