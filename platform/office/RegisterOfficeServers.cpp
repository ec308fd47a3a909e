// office_register: registers the workbook and label servers in the COM
// stand-in's registry, as an installation does (liboffice_servers.so beside
// this program, its DllRegisterServer); with -u it removes them again.
//   office_register [-u]
// Exit status 0 on success, 1 when the library does not load or refuses.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/ComTypes.h"

int main(int argc, char** argv) {
    const bool unregister = argc > 1 && std::strcmp(argv[1], "-u") == 0;
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
    folder = folder.substr(0, folder.rfind('/') + 1);
    const std::string library = folder + "liboffice_servers.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "office_register: %s\n", ::dlerror());
        return 1;
    }
    const char* name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, name));
    const HRESULT hr = fn != nullptr ? fn() : E_FAIL;
    if (FAILED(hr)) {
        std::fprintf(stderr, "office_register: %s of %s failed: 0x%08X\n", name, library.c_str(),
                     static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("office_register: %s the office servers (%s)\n",
                unregister ? "unregistered" : "registered", library.c_str());
    return 0;
}
