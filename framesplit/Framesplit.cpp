#include "framesplit/Framesplit.h"

#include <mutex>
#include <new>

#include "framesplit/DhStreamParser.h"

using framesplit::DhStreamParser;

namespace {
// The library's one lock, held only while a handle is created.
std::mutex g_initLock;
}  // namespace

extern "C" {

FRAMESPLIT_API void* YTSP_Init(void) {
    std::lock_guard<std::mutex> lock(g_initLock);
    return new (std::nothrow) DhStreamParser();
}

FRAMESPLIT_API int YTSP_InputData(void* handle, const unsigned char* data, int32_t length) {
    if (handle && static_cast<DhStreamParser*>(handle)->inputData(data, length) ==
                      framesplit::StreamParser::kNotTaken) {
        return -1;
    }
    return 0;
}

FRAMESPLIT_API DH_FRAME_INFO* YTSP_GetNextFrame(void* handle) {
    return handle ? static_cast<DhStreamParser*>(handle)->getNextFrame() : nullptr;
}

FRAMESPLIT_API int YTSP_Free(void* handle) {
    delete static_cast<DhStreamParser*>(handle);
    return 0;
}

}  // extern "C"
