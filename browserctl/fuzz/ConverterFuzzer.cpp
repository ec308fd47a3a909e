// Both device-text converters on arbitrary bytes: no overrun, and the UTF-8
// side is always well-formed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/CodePage.h"
#include "browserctl/core/TextConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const int count = static_cast<int>(size);
    std::string utf8;
    AnsiToUtf8Bytes(utf8, text, count);
    if (!ORLEX::isValidUtf8(utf8)) {
        std::abort();
    }
    std::string ansi;
    Utf8BytesToAnsi(ansi, text, count);
    // Back and forth again from the well-formed side.
    std::string again;
    Utf8BytesToAnsi(again, utf8.data(), static_cast<int>(utf8.size()));
    std::string repaired = RepairUtf8(std::string(text, size));
    if (!ORLEX::isValidUtf8(repaired)) {
        std::abort();
    }
    return 0;
}
