#pragma once

// Owner of one reference of an interface pointer (ATL's class): releases it
// when destroyed or replaced. Not thread-safe (a value type).

#include <utility>

#include "platform/com/ComInterfaces.h"

template <typename T>
class CComPtr {
public:
    CComPtr() = default;
    // Adds a reference to p (the caller keeps its own).
    CComPtr(T* p) : p(p) {  // NOLINT: implicit like ATL
        if (p) {
            p->AddRef();
        }
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
    ~CComPtr() { Release(); }
    CComPtr& operator=(const CComPtr& other) {
        CComPtr copy(other);
        std::swap(p, copy.p);
        return *this;
    }
    CComPtr& operator=(CComPtr&& other) noexcept {
        std::swap(p, other.p);
        return *this;
    }
    CComPtr& operator=(T* other) { return *this = CComPtr(other); }

    operator T*() const { return p; }  // NOLINT: implicit like ATL
    T* operator->() const { return p; }
    // Address for an output argument; the pointer must be empty.
    T** operator&() { return &p; }
    explicit operator bool() const { return p != nullptr; }

    // Takes over a reference the caller owns.
    void Attach(T* other) {
        Release();
        p = other;
    }
    // Hands the reference to the caller.
    T* Detach() {
        T* out = p;
        p = nullptr;
        return out;
    }
    void Release() {
        if (p) {
            T* old = p;
            p = nullptr;
            old->Release();
        }
    }
    // QueryInterface into another smart pointer.
    template <typename Q>
    HRESULT QueryInterface(REFIID iid, CComPtr<Q>& out) const {
        out.Release();
        return p ? p->QueryInterface(iid, reinterpret_cast<void**>(&out)) : E_POINTER;
    }

    T* p = nullptr;
};
