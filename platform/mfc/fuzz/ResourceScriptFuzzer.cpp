// libFuzzer target: the resource-script parser on arbitrary text, with
// #include answered by a fixed header ("ids.h") or by the text itself
// ("self.h", nesting until the depth limit).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/mfc/CResourceScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    mfc::IncludeReader reader = [&text](const std::string& name) -> std::optional<std::string> {
        if (name == "ids.h") {
            return std::string("#define IDD_MAIN 102\n#define IDI_APP 128\n#define ID_A (32771)\n");
        }
        if (name == "self.h") {
            return text;
        }
        return std::nullopt;
    };
    mfc::ResourceScript script;
    std::string error;
    mfc::ParseResourceScript(text, reader, script, error);
    return 0;
}
