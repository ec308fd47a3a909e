#include "wirecore/HTTPSharedValues.h"

#include <atomic>
#include <mutex>

namespace ORLEX {
namespace Net {
namespace HTTPShared {

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::string& root() {
    static std::string r;
    return r;
}

std::atomic<CIStaticFilePathTransform*> g_transform{nullptr};
std::atomic<bool> g_remoteConsole{false};

}  // namespace

std::string webRoot() {
    std::lock_guard<std::mutex> l(lock());
    return root();
}

void setWebRoot(const std::string& r) {
    std::lock_guard<std::mutex> l(lock());
    root() = r;
}

std::string webRootOrDot() {
    std::lock_guard<std::mutex> l(lock());
    if (root().empty()) {
        root() = ".";
    }
    return root();
}

const std::string& defaultPage() {
    static const std::string page = "main.html";
    return page;
}

const std::string& realm() {
    static const std::string r = "web";
    return r;
}

CIStaticFilePathTransform* pathTransform() {
    return g_transform;
}

void setPathTransform(CIStaticFilePathTransform* transform) {
    g_transform = transform;
}

bool remoteConsole() {
    return g_remoteConsole;
}

void setRemoteConsole(bool on) {
    g_remoteConsole = on;
}

}  // namespace HTTPShared
}  // namespace Net
}  // namespace ORLEX
