// The per-thread initialisation count of CoInitializeEx.

#include "bedrock/Logging.h"
#include "platform/com/ComApi.h"

namespace {

struct ThreadState {
    int count = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};

thread_local ThreadState t_state;

}  // namespace

HRESULT CoInitializeEx(LPVOID /*reserved*/, DWORD coInit) {
    DWORD model = coInit & COINIT_APARTMENTTHREADED;
    if (t_state.count > 0) {
        if (t_state.model != model) {
            return RPC_E_CHANGED_MODE;
        }
        ++t_state.count;
        return S_FALSE;
    }
    t_state.count = 1;
    t_state.model = model;
    return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (t_state.count == 0) {
        ORLEX_LOG_WARNING("CoUninitialize without a matching CoInitializeEx on this thread");
        return;
    }
    --t_state.count;
}

namespace com {

int InitializationCount() {
    return t_state.count;
}

}  // namespace com
