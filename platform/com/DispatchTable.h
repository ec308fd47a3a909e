#pragma once

// The declarative dispatch table of a server class: one row per member
// with its name, DISPID, kind, parameter names and the C++ member that
// implements it. Parameter and result types come from the member's C++
// signature (DispatchTraits.h lists the mapping), so the table and the
// implementation cannot disagree; the table also gives the interface's
// type-library description.
//
//   const com::CDispatchTable& CServer::GetDispatchTable() const {
//       static const com::CDispatchTable table("_DServer", IID_DServer, {
//           com::DispMethod("Add", 1, &CServer::Add, {"a", "b"}),          // long Add(long, long)
//           com::DispProperty("Count", 2, &CServer::m_count, &CServer::OnCountChanged),
//           com::DispGetSet("Title", 3, &CServer::GetTitle, &CServer::SetTitle),
//           com::DispGetSet("Cell", 4, &CServer::GetCell, &CServer::SetCell, {"row", "col"}),
//       });
//       return table;
//   }
//
// A plain property stores into the member and then calls its change hook,
// if any. A get/set pair calls the getter for a get and the setter (index
// arguments, then the value) for a put; either may be nullptr (read-only,
// write-only). Members may throw COleDispatchException (the caller gets
// DISP_E_EXCEPTION with its text); any other exception becomes
// DISP_E_EXCEPTION too. Tables are immutable once built (any thread).

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/com/CDispatchObject.h"
#include "platform/com/DispatchTraits.h"
#include "platform/com/TypeInfo.h"

namespace com {

// The arguments of one member call, first argument first (a put passes its
// index arguments, then the value). Each VARIANT is borrowed and holds no
// VT_BYREF. result is never null; failedArg receives the index of an
// argument that does not convert.
struct MemberCall {
    const VARIANT* const* args = nullptr;
    UINT count = 0;
    VARIANT* result = nullptr;
    UINT failedArg = 0;
};

using MemberInvoker = std::function<HRESULT(CDispatchObject&, MemberCall&)>;

struct DispatchRow {
    MemberDesc desc;
    MemberInvoker call;  // the method, or the property get
    MemberInvoker put;   // the property put
    // A method whose invoker also takes calls with up to fewerArgs arguments
    // less or moreArgs more than it declares (it fills in or drops them).
    UINT fewerArgs = 0;
    UINT moreArgs = 0;
};

class COM_API CDispatchTable {
public:
    // A table must not repeat a DISPID or a name (case-blind): the program
    // stops with a message when it does.
    CDispatchTable(std::string interfaceName, REFIID iid, std::vector<DispatchRow> rows);
    CDispatchTable(const CDispatchTable&) = delete;
    CDispatchTable& operator=(const CDispatchTable&) = delete;

    // The dispatch interface's description (names, DISPIDs, parameters).
    const ITypeInfo& TypeInfo() const { return m_typeInfo; }
    const GUID& Iid() const { return m_typeInfo.Guid(); }
    const std::vector<DispatchRow>& Rows() const { return m_rows; }
    // The row of a DISPID, or null.
    const DispatchRow* Find(DISPID dispid) const;
    // The DISPID of a member name (case-blind), or DISPID_UNKNOWN.
    DISPID FindName(std::string_view name) const;

private:
    static std::vector<MemberDesc> Descriptions(const std::vector<DispatchRow>& rows);

    std::vector<DispatchRow> m_rows;
    std::unordered_map<DISPID, std::size_t> m_byId;
    std::unordered_map<std::string, std::size_t> m_byName;  // lower-case names
    ITypeInfo m_typeInfo;
};

// An event of an event table (see CDispatchObject::FireEvent).
COM_API MemberDesc DispEvent(const char* name, DISPID dispid, std::vector<ParamDesc> params = {});

namespace detail {

// Stops the program: a table is wrong (a programming error, found at start-up).
[[noreturn]] COM_API void TableError(const char* name, const char* what);

template <typename F>
struct MemberFunction;
template <typename T, typename R, typename... A>
struct MemberFunction<R (T::*)(A...)> {
    using Class = T;
    using Result = R;
    using Args = std::tuple<Bare<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <typename T, typename R, typename... A>
struct MemberFunction<R (T::*)(A...) const> : MemberFunction<R (T::*)(A...)> {};

template <typename Tuple, std::size_t... I>
std::vector<ParamDesc> ParamsOf(std::initializer_list<const char*> names, const char* member,
                                std::index_sequence<I...>) {
    constexpr std::size_t n = sizeof...(I);
    if (names.size() != 0 && names.size() != n) {
        TableError(member, "the parameter names do not match the member's parameters");
    }
    const VARTYPE vts[] = {ArgTraits<std::tuple_element_t<I, Tuple>>::vt..., VT_EMPTY};
    std::vector<ParamDesc> out;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name =
            names.size() ? std::string(names.begin()[i]) : "p" + std::to_string(i + 1);
        out.push_back(ParamDesc{name, vts[i]});
    }
    return out;
}

// Loads argument I into its holder; true (and hr, failedArg set) on failure.
template <std::size_t I, typename Tuple, typename Holders>
bool LoadFailed(MemberCall& call, Holders& holders, HRESULT& hr) {
    hr = ArgTraits<std::tuple_element_t<I, Tuple>>::Load(*call.args[I], std::get<I>(holders));
    if (FAILED(hr)) {
        call.failedArg = static_cast<UINT>(I);
        return true;
    }
    return false;
}

template <typename F, std::size_t... I>
HRESULT CallMember(F fn, CDispatchObject& object, MemberCall& call, std::index_sequence<I...>) {
    using MF = MemberFunction<F>;
    using Args = typename MF::Args;
    using R = Bare<typename MF::Result>;
    std::tuple<typename ArgTraits<std::tuple_element_t<I, Args>>::Holder...> holders;
    HRESULT hr = S_OK;
    if ((LoadFailed<I, Args>(call, holders, hr) || ...)) {
        return hr;
    }
    auto& self = static_cast<typename MF::Class&>(object);
    if constexpr (std::is_void_v<R>) {
        (self.*fn)(ArgTraits<std::tuple_element_t<I, Args>>::Pass(std::get<I>(holders))...);
        return S_OK;
    } else {
        return ResultTraits<R>::Store(
            (self.*fn)(ArgTraits<std::tuple_element_t<I, Args>>::Pass(std::get<I>(holders))...),
            *call.result);
    }
}

template <typename F>
MemberInvoker Invoker(F fn) {
    return [fn](CDispatchObject& object, MemberCall& call) {
        return CallMember(fn, object, call, std::make_index_sequence<MemberFunction<F>::arity>());
    };
}

}  // namespace detail

// A method: `R T::fn(A...)`, parameter names optional ("p1", "p2", ... without).
template <typename F>
DispatchRow DispMethod(const char* name, DISPID dispid, F fn,
                       std::initializer_list<const char*> paramNames = {}) {
    using MF = detail::MemberFunction<F>;
    DispatchRow row;
    row.desc.name = name;
    row.desc.memid = dispid;
    row.desc.kind = MemberKind::Method;
    row.desc.type = detail::ResultTraits<detail::Bare<typename MF::Result>>::vt;
    row.desc.params = detail::ParamsOf<typename MF::Args>(paramNames, name,
                                                          std::make_index_sequence<MF::arity>());
    row.call = detail::Invoker(fn);
    return row;
}

// A plain property stored in `member`, with an optional change hook called
// after every put.
template <typename T, typename M>
DispatchRow DispProperty(const char* name, DISPID dispid, M T::*member,
                         void (T::*changed)() = nullptr) {
    static_assert(!std::is_pointer_v<M>, "a plain property holds a value");
    using AT = detail::ArgTraits<M>;
    using RT = detail::ResultTraits<M>;
    static_assert(AT::vt == RT::vt, "the property's kind must be the same both ways");
    DispatchRow row;
    row.desc = MemberDesc{name, dispid, MemberKind::Property, RT::vt, true, true, {}};
    row.call = [member](CDispatchObject& object, MemberCall& call) {
        return RT::Store(static_cast<T&>(object).*member, *call.result);
    };
    row.put = [member, changed](CDispatchObject& object, MemberCall& call) {
        typename AT::Holder value{};
        HRESULT hr = AT::Load(*call.args[0], value);
        if (FAILED(hr)) {
            call.failedArg = 0;
            return hr;
        }
        auto& self = static_cast<T&>(object);
        self.*member = AT::Pass(value);
        if (changed) {
            (self.*changed)();
        }
        return S_OK;
    };
    return row;
}

// A property served by a getter `R T::get(A...)` and a setter
// `void T::set(A..., V)` (either may be nullptr); A are index arguments.
template <typename G, typename S>
DispatchRow DispGetSet(const char* name, DISPID dispid, G getter, S setter,
                       std::initializer_list<const char*> paramNames = {}) {
    constexpr bool hasGet = !std::is_same_v<G, std::nullptr_t>;
    constexpr bool hasSet = !std::is_same_v<S, std::nullptr_t>;
    static_assert(hasGet || hasSet, "a property needs a getter or a setter");
    DispatchRow row;
    row.desc.name = name;
    row.desc.memid = dispid;
    row.desc.kind = MemberKind::Property;
    row.desc.canGet = hasGet;
    row.desc.canPut = hasSet;
    if constexpr (hasSet) {
        using MS = detail::MemberFunction<S>;
        static_assert(MS::arity >= 1, "a setter takes the value last");
        using Value = std::tuple_element_t<MS::arity - 1, typename MS::Args>;
        row.desc.type = detail::ArgTraits<Value>::vt;
        row.put = detail::Invoker(setter);
        if constexpr (!hasGet) {
            std::vector<ParamDesc> all = detail::ParamsOf<typename MS::Args>(
                {}, name, std::make_index_sequence<MS::arity>());
            all.pop_back();
            if (paramNames.size() != 0 && paramNames.size() != all.size()) {
                detail::TableError(name, "the parameter names do not match the setter");
            }
            for (std::size_t i = 0; i < paramNames.size(); ++i) {
                all[i].name = paramNames.begin()[i];
            }
            row.desc.params = all;
        }
    }
    if constexpr (hasGet) {
        using MG = detail::MemberFunction<G>;
        VARTYPE type = detail::ResultTraits<detail::Bare<typename MG::Result>>::vt;
        row.desc.params = detail::ParamsOf<typename MG::Args>(
            paramNames, name, std::make_index_sequence<MG::arity>());
        if constexpr (hasSet) {
            using MS = detail::MemberFunction<S>;
            if (type != row.desc.type || MS::arity != MG::arity + 1) {
                detail::TableError(name, "the getter and the setter do not agree");
            }
            std::vector<ParamDesc> setParams = detail::ParamsOf<typename MS::Args>(
                {}, name, std::make_index_sequence<MS::arity>());
            for (std::size_t i = 0; i < MG::arity; ++i) {
                if (setParams[i].vt != row.desc.params[i].vt) {
                    detail::TableError(name, "the getter and the setter do not agree");
                }
            }
        }
        row.desc.type = type;
        row.call = detail::Invoker(getter);
    }
    return row;
}

}  // namespace com
