#include "browserctl/pages/frame/TreeIcons.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "bedrock/Logging.h"
#include "platform/mfc/CResources.h"

namespace pages {

namespace {

// The folder of the module holding this function, with a trailing "/".
std::string ModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&EnsureTreeIcons), &info) == 0 || !info.dli_fname) {
        return std::string();
    }
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void EnsureTreeIcons() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string folder = ModuleFolder() + "tree-icons/";
        std::string script;
        for (int id : {1, 308, 314, 311, 317, 322, 321, 333, 339}) {
            script += "ICON " + std::to_string(id) + " \"" + folder + "tree-" + std::to_string(id) +
                      ".png\"\n";
        }
        std::string error;
        if (!mfc::CResources::Instance().AddScript(script, &error)) {
            ORLEX_LOG_WARNING("tree icons not registered: " << error);
        }
    });
}

}  // namespace pages
