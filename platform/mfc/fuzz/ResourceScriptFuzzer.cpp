// libFuzzer target: the resource-script parser on arbitrary text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mfc/CResourceScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mfc::ResourceScript script;
    std::string error;
    mfc::ParseResourceScript(std::string(reinterpret_cast<const char*>(data), size), script, error);
    return 0;
}
