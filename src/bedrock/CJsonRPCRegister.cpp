#include "bedrock/CJsonRPCRegister.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bedrock/CJsonRPCProxyHandler.h"
#include "bedrock/Logging.h"

namespace ORLEX {

namespace {

std::string lowered(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

}  // namespace

// The maps behind CJsonRPCRegister. It lives as long as the process: the
// entries are reachable from it to the end, and handlers registered from
// other libraries' static objects find it made on first use.
class CJsonRPCRegisterImp {
public:
    static CJsonRPCRegisterImp& instance() {
        static CJsonRPCRegisterImp* imp = new CJsonRPCRegisterImp;
        return *imp;
    }

    int add(const char* method, const char* uri, CIJsonRPCHandler* handler,
            std::unique_ptr<CFuncPtrHandler> adapter) {
        if (handler == nullptr || (method == nullptr && uri == nullptr)) {
            return -1;
        }
        const std::string name = method != nullptr ? method : "";
        const std::string path = uri != nullptr ? uri : "";
        const std::string key = lowered(path);
        bool methodTaken = false;
        bool uriTaken = false;
        {
            std::unique_lock<std::shared_mutex> lock(m_mutex);
            if (adapter) {
                m_adapters.push_back(std::move(adapter));
            }
            methodTaken = m_byMethod.count(name) != 0;
            uriTaken = m_byUri.count(key) != 0;
            const bool addMethod = !methodTaken && !name.empty();
            const bool addUri = !uriTaken && !key.empty();
            if (addMethod || addUri) {
                m_entries.emplace_back(new CJsonRPCProxyHandler(name, path, handler));
                CJsonRPCProxyHandler* entry = m_entries.back().get();
                if (addMethod) {
                    m_byMethod[name] = entry;
                }
                if (addUri) {
                    m_byUri[key] = entry;
                }
            }
        }
        // Logged outside the lock.
        if (methodTaken) {
            ORLEX_LOG_ERROR("jsonrpc method already exsit:" << name);
        }
        if (uriTaken) {
            ORLEX_LOG_ERROR("jsonrpc uri already exsit:" << path);
        }
        return 0;
    }

    CIJsonRPCHandler* byMethod(std::string_view name) const {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        auto it = m_byMethod.find(name);
        return it == m_byMethod.end() ? nullptr : it->second->handler();
    }

    CIJsonRPCHandler* byUri(const std::string& key) const {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        auto it = m_byUri.find(key);
        return it == m_byUri.end() ? nullptr : it->second->handler();
    }

private:
    CJsonRPCRegisterImp() = default;

    mutable std::shared_mutex m_mutex;
    // std::less<> lets lookups take the caller's text without a copy.
    std::map<std::string, CJsonRPCProxyHandler*, std::less<>> m_byMethod;
    std::map<std::string, CJsonRPCProxyHandler*, std::less<>> m_byUri;  // lower-cased paths
    std::vector<std::unique_ptr<CJsonRPCProxyHandler>> m_entries;
    std::vector<std::unique_ptr<CFuncPtrHandler>> m_adapters;
};

int CJsonRPCRegister::regHandler(const char* method, const char* uri, CIJsonRPCHandler* handler) {
    return CJsonRPCRegisterImp::instance().add(method, uri, handler, nullptr);
}

int CJsonRPCRegister::regFunction(const char* method, const char* uri,
                                  CFuncPtrHandler::Function fn) {
    std::unique_ptr<CFuncPtrHandler> adapter(new CFuncPtrHandler(fn));
    CIJsonRPCHandler* handler = adapter.get();
    return CJsonRPCRegisterImp::instance().add(method, uri, handler, std::move(adapter));
}

CIJsonRPCHandler* CJsonRPCRegister::getHandler(const char* method) {
    if (method == nullptr) {
        return nullptr;
    }
    return CJsonRPCRegisterImp::instance().byMethod(method);
}

CIJsonRPCHandler* CJsonRPCRegister::getHandlerByURI(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    return CJsonRPCRegisterImp::instance().byUri(lowered(path));
}

}  // namespace ORLEX
