#pragma once

// CDispatchObject: the base of a server object, whose members a dispatch
// table (DispatchTable.h) declares. Create objects with com::CreateObject;
// clients reach them through the IDispatch the layer keeps for each object
// (GetIDispatch), which serves Invoke and GetIDsOfNames from the table,
// connection points for the event table, and reference counting: the last
// Release destroys the object (on its own thread), and the IDispatch then
// refuses further calls with RPC_E_DISCONNECTED instead of reaching freed
// memory.
//
// Threads: an object belongs to the thread that created it; a class declares
// `static constexpr com::ThreadingModel kThreadingModel = ...` to choose
// (Apartment when it declares nothing, see ComTypes.h). Its members run on
// that thread; calls from other threads are carried there when it is the UI
// thread. Events are fired on that thread too.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/CComPtr.h"
#include "platform/com/COleVariant.h"
#include "platform/com/ToVariant.h"
#include "platform/com/TypeInfo.h"

namespace com {

class CDispatchTable;
class CDispatchShell;
class CServerModule;

}  // namespace com

namespace com {

class COM_API CDispatchObject {
public:
    CDispatchObject() = default;
    virtual ~CDispatchObject();
    CDispatchObject(const CDispatchObject&) = delete;
    CDispatchObject& operator=(const CDispatchObject&) = delete;

    // The table of the object's members.
    virtual const CDispatchTable& GetDispatchTable() const = 0;
    // The event interface the object fires (its DISPIDs, parameter types and
    // names), or null when it fires none.
    virtual const ITypeInfo* GetEventTable() const { return nullptr; }

    // The object's IDispatch; with addRef the caller receives a reference.
    // Null inside the constructor (the layer attaches it afterwards).
    IDispatch* GetIDispatch(BOOL addRef) const;
    // The module whose live-object count holds this object.
    CServerModule& Module() const;

    // Fires event dispid of the event table with the arguments (first
    // argument first), converted to the declared parameter types, to every
    // connected sink in the order they connected, synchronously on the
    // object's thread (from another thread the caller waits while the UI
    // thread fires). Dropped when no sink is connected, and dropped with a
    // logged error for an undeclared event, a wrong argument count or an
    // argument that does not convert. A sink may release the object's last
    // reference meanwhile: the object then goes away when the outermost call
    // into it returns, so code that fires from outside such a call keeps a
    // reference of its own.
    template <typename... A>
    void FireEvent(DISPID dispid, A&&... args) {
        std::vector<COleVariant> values;
        values.reserve(sizeof...(A));
        (values.push_back(ToVariant(std::forward<A>(args))), ...);
        FireEventV(dispid, std::move(values));
    }
    void FireEventV(DISPID dispid, std::vector<COleVariant> args);
    // The number of connected sinks.
    std::size_t SinkCount() const;

private:
    friend class CDispatchShell;
    CDispatchShell* m_shell = nullptr;
};

// The threading model a class declares (see above).
template <typename T, typename = void>
struct ThreadingModelOf {
    static constexpr ThreadingModel value = ThreadingModel::Apartment;
};
template <typename T>
struct ThreadingModelOf<T, std::void_t<decltype(T::kThreadingModel)>> {
    static constexpr ThreadingModel value = T::kThreadingModel;
};

// Makes `object` a live object of module owned by the calling thread; returns
// its IDispatch with one reference.
COM_API CComPtr<IDispatch> AttachObject(CServerModule& module,
                                        std::unique_ptr<CDispatchObject> object,
                                        ThreadingModel model);

// A new T (constructed with args) as a live object of module.
template <typename T, typename... A>
CComPtr<IDispatch> CreateObject(CServerModule& module, A&&... args) {
    static_assert(std::is_base_of_v<CDispatchObject, T>, "server objects derive CDispatchObject");
    return AttachObject(module, std::make_unique<T>(std::forward<A>(args)...),
                        ThreadingModelOf<T>::value);
}

// The server object behind dispatch when it is a T of this layer, else null.
// Borrowed: valid while the caller holds a reference to dispatch.
COM_API CDispatchObject* ObjectOf(IDispatch* dispatch);
template <typename T>
T* ObjectOf(IDispatch* dispatch) {
    return dynamic_cast<T*>(ObjectOf(dispatch));
}

}  // namespace com
