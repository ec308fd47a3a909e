#include "platform/win32/AnsiText.h"

#include "bedrock/CodePage.h"

namespace win32 {

std::string Utf8ToAnsi(const std::string& utf8) {
    return ORLEX::toAnsi(utf8);
}

std::string AnsiToUtf8(const std::string& ansi) {
    return ORLEX::fromAnsi(ansi);
}

bool IsValidUtf8(const char* data, std::size_t size) {
    return ORLEX::isValidUtf8(data, size);
}

}  // namespace win32
