#include "platform/com/DispatchTable.h"

namespace com {

namespace {

// Names compare case-blind in ASCII (the names of the tables are ASCII).
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

namespace detail {

void TableError(const char* name, const char* what) {
    std::fprintf(stderr, "dispatch table: member %s: %s\n", name ? name : "?", what);
    std::abort();
}

}  // namespace detail

std::vector<MemberDesc> CDispatchTable::Descriptions(const std::vector<DispatchRow>& rows) {
    std::vector<MemberDesc> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        out.push_back(row.desc);
    }
    return out;
}

CDispatchTable::CDispatchTable(std::string interfaceName, REFIID iid, std::vector<DispatchRow> rows)
    : m_rows(std::move(rows)), m_typeInfo(std::move(interfaceName), iid, Descriptions(m_rows)) {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const auto& desc = m_rows[i].desc;
        if (!m_byId.emplace(desc.memid, i).second) {
            detail::TableError(desc.name.c_str(), "the DISPID is used twice");
        }
        if (!m_byName.emplace(Lower(desc.name), i).second) {
            detail::TableError(desc.name.c_str(), "the name is used twice");
        }
    }
}

const DispatchRow* CDispatchTable::Find(DISPID dispid) const {
    auto it = m_byId.find(dispid);
    return it == m_byId.end() ? nullptr : &m_rows[it->second];
}

DISPID CDispatchTable::FindName(std::string_view name) const {
    auto it = m_byName.find(Lower(name));
    return it == m_byName.end() ? DISPID_UNKNOWN : m_rows[it->second].desc.memid;
}

MemberDesc DispEvent(const char* name, DISPID dispid, std::vector<ParamDesc> params) {
    MemberDesc desc;
    desc.name = name;
    desc.memid = dispid;
    desc.kind = MemberKind::Method;
    desc.params = std::move(params);
    return desc;
}

}  // namespace com
