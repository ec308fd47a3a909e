// The registry of control classes: filled at start-up by the control files'
// registrations, looked up by name (case-blind) when a window is created.

#include <cctype>
#include <deque>
#include <mutex>

#include "platform/mfc/CResourceScript.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

std::mutex& ClassLock() {
    static std::mutex lock;
    return lock;
}

// A deque: records keep pointers to their class while others are added.
std::deque<ControlClass>& Classes() {
    static std::deque<ControlClass> classes;
    return classes;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void RegisterControlClass(const ControlClass& cls) {
    std::lock_guard<std::mutex> g(ClassLock());
    for (auto& c : Classes()) {
        if (SameName(c.name, cls.name)) {
            c = cls;
            return;
        }
    }
    Classes().push_back(cls);
}

const ControlClass* FindControlClass(const std::string& name) {
    std::lock_guard<std::mutex> g(ClassLock());
    for (const auto& c : Classes()) {
        if (SameName(c.name, name) || SameName(c.wrapperName, name)) {
            return &c;
        }
    }
    return nullptr;
}

ControlRegistration::ControlRegistration(
    const ControlClass& cls, std::initializer_list<std::pair<const char*, DWORD>> styles) {
    RegisterControlClass(cls);
    for (const auto& [name, value] : styles) {
        RegisterStyleName(name, value);
    }
}

}  // namespace mfc
