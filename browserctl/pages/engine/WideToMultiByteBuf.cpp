#include "browserctl/pages/engine/WideToMultiByteBuf.h"

#include <cstring>
#include <string>

#include "bedrock/CodePage.h"

namespace pages {

char* WideToMultiByteBuf(char* buffer, const CString* text, size_t size, unsigned codePage) {
    if (!buffer || !text) {
        return nullptr;
    }
    if (size > 0) {
        buffer[0] = 0;
    }
    std::string bytes;
    if (codePage == kCodePageAnsi) {
        bytes = ORLEX::toAnsi(text->str());
    } else if (codePage == kCodePageUtf8) {
        bytes = text->str();
    } else {
        return nullptr;
    }
    if (bytes.size() + 1 > size) {
        return nullptr;
    }
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return buffer;
}

}  // namespace pages
