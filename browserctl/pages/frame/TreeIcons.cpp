#include "browserctl/pages/frame/TreeIcons.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "bedrock/Logging.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CImageList.h"

namespace pages {

namespace {

constexpr int kTreeIcons[] = {1, 308, 314, 311, 317, 322, 321, 333, 339};

// The folder of the module holding this function, with a trailing "/".
std::string ModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&AddTreeIcons), &info) == 0 || !info.dli_fname) {
        return std::string();
    }
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The pictures, read once and kept for the process: never destroyed, since
// the window layer's handle table may be gone when static objects end.
const std::vector<CBitmap*>& Pictures() {
    static const std::vector<CBitmap*>* pictures = [] {
        auto* out = new std::vector<CBitmap*>;
        std::string folder = ModuleFolder() + "tree-icons/";
        for (int id : kTreeIcons) {
            auto* bitmap = new CBitmap;
            std::string path = folder + "tree-" + std::to_string(id) + ".png";
            if (!bitmap->LoadFromFile(path)) {
                ORLEX_LOG_WARNING("tree icon missing: " << path);
            }
            out->push_back(bitmap);
        }
        return out;
    }();
    return *pictures;
}

}  // namespace

void AddTreeIcons(CImageList& images) {
    for (CBitmap* picture : Pictures()) {
        images.Add(picture, CLR_NONE);
    }
}

}  // namespace pages
