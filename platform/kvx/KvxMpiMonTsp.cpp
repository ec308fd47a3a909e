// Exports of the relay stand-in: a process-wide table of relay logins.

#include "platform/kvx/KvxMpiMonTsp.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kvx/KvxRelay.h"

namespace {

// The product's built-in relay account; settings override it.
constexpr const char* kDefaultAccount = "pemrod";

struct Registry {
    std::mutex mutex;
    KVX_HANDLE next = 0;
    std::map<KVX_HANDLE, std::shared_ptr<kvx::KvxRelay>> relays;
    std::string mappingFile;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string setting(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string(fallback);
}

std::shared_ptr<kvx::KvxRelay> relayOf(KVX_HANDLE h, std::string* mappingFile) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.relays.find(h);
    if (it == r.relays.end()) {
        return nullptr;
    }
    *mappingFile = !r.mappingFile.empty() ? r.mappingFile : setting("KVX_MAP_FILE", "");
    return it->second;
}

}  // namespace

extern "C" {

KVX_HANDLE KVX_F_MPI_MON_DNP_CreateDevNetPortServer(const char* relayHost, uint16_t /*relayPort*/,
                                                    const char* user, const char* password,
                                                    int32_t /*flag*/) {
    if (!relayHost || !user || !password) {
        return 0;
    }
    // Only the configured relay host answers (any host when none is configured).
    const char* host = std::getenv("KVX_RELAY_HOST");
    if (host && *host && std::string(host) != relayHost) {
        return 0;
    }
    if (setting("KVX_RELAY_USER", kDefaultAccount) != user ||
        setting("KVX_RELAY_PASSWORD", kDefaultAccount) != password) {
        return 0;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    KVX_HANDLE h = ++r.next;
    r.relays[h] = std::make_shared<kvx::KvxRelay>();
    return h;
}

int32_t KVX_F_MPI_MON_DNP_AddPortByChNo(KVX_HANDLE relay, const char* uid, int32_t /*channel*/,
                                        uint16_t* localPort, int32_t timeoutMs) {
    std::string file;
    auto r = relayOf(relay, &file);
    if (!r || !uid || !localPort) {
        return KVX_ERR_HANDLE;
    }
    return r->addPort(file, uid, localPort, timeoutMs);
}

int32_t KVX_F_MPI_MON_DNP_DelPort(KVX_HANDLE relay, uint16_t localPort) {
    std::string file;
    auto r = relayOf(relay, &file);
    if (!r) {
        return KVX_ERR_HANDLE;
    }
    return r->delPort(localPort);
}

void KVX_SetMappingFile(const char* path) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.mappingFile = path ? path : "";
}

int32_t KVX_DestroyDevNetPortServer(KVX_HANDLE relay) {
    std::shared_ptr<kvx::KvxRelay> gone;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.relays.find(relay);
        if (it == r.relays.end()) {
            return KVX_ERR_HANDLE;
        }
        gone = it->second;
        r.relays.erase(it);
    }
    gone->closeAll();
    return KVX_OK;
}

}  // extern "C"
