#include "wirecore/TCPLoops.h"

#include "wirecore/CMTReactor.h"

#include <mutex>

namespace ORLEX {
namespace Net {

ACE_Reactor* nextTcpLoop() {
    static std::mutex cursorMutex;
    std::lock_guard<std::mutex> lock(cursorMutex);
    return getDefaultReactorPool()->nextReactor();
}

}  // namespace Net
}  // namespace ORLEX
