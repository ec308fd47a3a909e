// The standard component categories manager over the layer's registry.

#include <atomic>
#include <cstring>

#include "platform/com/ComCat.h"
#include "platform/com/CRegistry.h"

namespace com {

namespace {

class CCatRegister final : public ICatRegister {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) {
            return E_POINTER;
        }
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_ICatRegister) {
            return E_NOINTERFACE;
        }
        *ppv = static_cast<ICatRegister*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG n = --m_refs;
        if (n == 0) {
            delete this;
        }
        return n;
    }

    HRESULT RegisterCategories(ULONG count, CATEGORYINFO infos[]) override {
        if (count > 0 && !infos) {
            return E_INVALIDARG;
        }
        for (ULONG i = 0; i < count; ++i) {
            const auto& info = infos[i];
            std::size_t n = strnlen(info.szDescription, sizeof info.szDescription);
            if (n == sizeof info.szDescription) {
                return E_INVALIDARG;  // not terminated
            }
            HRESULT hr = CRegistry::Instance().AddCategory(info.catid, info.lcid,
                                                           std::string(info.szDescription, n));
            if (FAILED(hr)) {
                return hr;
            }
        }
        return S_OK;
    }
    HRESULT UnRegisterCategories(ULONG count, CATID catids[]) override {
        return ForEach(count, catids,
                       [](REFCATID c) { return CRegistry::Instance().RemoveCategory(c); });
    }
    HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID catids[]) override {
        return ForEach(count, catids, [&](REFCATID c) {
            return CRegistry::Instance().AddImplementedCategory(clsid, c);
        });
    }
    HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID catids[]) override {
        return ForEach(count, catids, [&](REFCATID c) {
            return CRegistry::Instance().RemoveImplementedCategory(clsid, c);
        });
    }

private:
    ~CCatRegister() override = default;

    template <typename F>
    static HRESULT ForEach(ULONG count, CATID catids[], F f) {
        if (count > 0 && !catids) {
            return E_INVALIDARG;
        }
        for (ULONG i = 0; i < count; ++i) {
            HRESULT hr = f(catids[i]);
            if (FAILED(hr)) {
                return hr;
            }
        }
        return S_OK;
    }

    std::atomic<ULONG> m_refs{1};
};

}  // namespace

ICatRegister* CreateCategoriesManager() {
    return new CCatRegister;
}

}  // namespace com
