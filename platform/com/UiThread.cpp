#include "platform/com/UiThread_p.h"

#include "platform/mfc/WindowSystem.h"

namespace com {

bool IsOnUiThread() {
    return mfc::IsUiThread();
}

bool RunOnUiThread(const std::function<void()>& fn) {
    return mfc::RunOnUiThread([&fn]() -> LRESULT {
               fn();
               return 1;
           }) == 1;
}

}  // namespace com
