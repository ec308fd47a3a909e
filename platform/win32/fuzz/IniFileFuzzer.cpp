// libFuzzer target: the ini reader and its edits on arbitrary file text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "bedrock/CodePage.h"
#include "platform/win32/CIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        ORLEX::toUtf8Auto(std::string(reinterpret_cast<const char*>(data), size));
    win32::CIniFile ini;
    ini.Parse(text);
    for (const auto& s : ini.SectionNames()) {
        for (const auto& k : ini.KeyNames(s)) {
            ini.Get(s, k);
        }
    }
    ini.Set("public", "UserName", "admin");
    ini.RemoveKey("public", "Password");
    ini.RemoveSection("language");
    ini.Text();
    return 0;
}
