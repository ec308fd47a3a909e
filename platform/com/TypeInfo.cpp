#include "platform/com/TypeInfo.h"

#include <sstream>

namespace com {

const char* TypeName(VARTYPE vt) {
    switch (vt) {
        case VT_EMPTY:
            return "void";
        case VT_I2:
            return "short";
        case VT_I4:
            return "long";
        case VT_INT:
            return "int";
        case VT_R4:
            return "float";
        case VT_R8:
            return "double";
        case VT_DATE:
            return "DATE";
        case VT_BSTR:
            return "BSTR";
        case VT_DISPATCH:
            return "IDispatch*";
        case VT_UNKNOWN:
            return "IUnknown*";
        case VT_ERROR:
            return "SCODE";
        case VT_BOOL:
            return "VARIANT_BOOL";
        case VT_VARIANT:
            return "VARIANT";
        default:
            return "?";
    }
}

}  // namespace com

ITypeInfo::ITypeInfo(std::string name, REFGUID guid, std::vector<com::MemberDesc> members)
    : m_name(std::move(name)),
      m_guid(guid),
      m_kind(TKIND_DISPATCH),
      m_members(std::move(members)) {}

ITypeInfo::ITypeInfo(std::string name, REFGUID clsid, std::string helpString,
                     const ITypeInfo* defaultInterface, const ITypeInfo* eventInterface)
    : m_name(std::move(name)),
      m_guid(clsid),
      m_kind(TKIND_COCLASS),
      m_help(std::move(helpString)),
      m_default(defaultInterface),
      m_events(eventInterface) {}

const com::MemberDesc* ITypeInfo::FindMember(DISPID memid) const {
    for (const auto& m : m_members) {
        if (m.memid == memid) {
            return &m;
        }
    }
    return nullptr;
}

namespace {

void WriteParams(std::ostringstream& out, const com::MemberDesc& m) {
    out << '(';
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        out << (i ? ", " : "") << com::TypeName(m.params[i].vt) << ' ' << m.params[i].name;
    }
    out << ')';
}

}  // namespace

std::string ITypeInfo::Text() const {
    std::ostringstream out;
    if (m_kind == TKIND_COCLASS) {
        out << "[uuid(" << com::GuidToString(m_guid) << "), helpstring(\"" << m_help << "\")]\n"
            << "coclass " << m_name << " {\n";
        if (m_default) {
            out << "    [default] dispinterface " << m_default->Name() << ";\n";
        }
        if (m_events) {
            out << "    [default, source] dispinterface " << m_events->Name() << ";\n";
        }
        out << "};\n";
        return out.str();
    }
    out << "[uuid(" << com::GuidToString(m_guid) << ")]\n"
        << "dispinterface " << m_name << " {\n    properties:\n";
    for (const auto& m : m_members) {
        if (m.kind == com::MemberKind::Property && m.params.empty()) {
            out << "        [id(" << m.memid << ")" << (m.canPut ? "" : ", readonly") << "] "
                << com::TypeName(m.type) << ' ' << m.name << ";\n";
        }
    }
    out << "    methods:\n";
    for (const auto& m : m_members) {
        if (m.kind == com::MemberKind::Method) {
            out << "        [id(" << m.memid << ")] " << com::TypeName(m.type) << ' ' << m.name;
            WriteParams(out, m);
            out << ";\n";
        } else if (!m.params.empty()) {
            if (m.canGet) {
                out << "        [id(" << m.memid << "), propget] " << com::TypeName(m.type) << ' '
                    << m.name;
                WriteParams(out, m);
                out << ";\n";
            }
            if (m.canPut) {
                out << "        [id(" << m.memid << "), propput] void " << m.name;
                com::MemberDesc put = m;
                put.params.push_back(com::ParamDesc{"rhs", m.type});
                WriteParams(out, put);
                out << ";\n";
            }
        }
    }
    out << "};\n";
    return out.str();
}

ITypeLib::ITypeLib(std::string name, REFGUID libid, WORD major, WORD minor, LCID lcid,
                   std::string helpString, std::vector<const ITypeInfo*> interfaces,
                   const std::vector<com::CoClassDesc>& classes)
    : m_name(std::move(name)),
      m_libid(libid),
      m_major(major),
      m_minor(minor),
      m_lcid(lcid),
      m_help(std::move(helpString)),
      m_infos(std::move(interfaces)) {
    for (const auto& c : classes) {
        m_classes.emplace_back(c.name, c.clsid, c.helpString, c.defaultInterface, c.eventInterface);
        m_infos.push_back(&m_classes.back());
    }
}

HRESULT ITypeLib::GetTypeInfo(UINT index, ITypeInfo** out) const {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    if (index >= m_infos.size()) {
        return DISP_E_BADINDEX;
    }
    *out = const_cast<ITypeInfo*>(m_infos[index]);
    return S_OK;
}

HRESULT ITypeLib::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** out) const {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    for (const ITypeInfo* info : m_infos) {
        if (info->Guid() == guid) {
            *out = const_cast<ITypeInfo*>(info);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

std::string ITypeLib::Text() const {
    std::ostringstream out;
    out << "[uuid(" << com::GuidToString(m_libid) << "), version(" << m_major << '.' << m_minor
        << "), lcid(0x" << std::hex << m_lcid << std::dec << "), helpstring(\"" << m_help
        << "\")]\nlibrary " << m_name << " {\n";
    for (const ITypeInfo* info : m_infos) {
        out << info->Text();
    }
    out << "};\n";
    return out.str();
}
