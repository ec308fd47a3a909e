#pragma once

// Internal: which event loop a TCP socket is watched on.

#include <ace/Reactor.h>

namespace ORLEX {
namespace Net {

// The next reactor of the "default" group, round robin; any thread (the
// group's cursor is only moved under a lock of this layer). Both modes watch
// their connection sockets there: one loop thread per reactor scales with the
// thread count, where one loop shared by a whole pool hands every event to a
// single thread at a time.
ACE_Reactor* nextTcpLoop();

}  // namespace Net
}  // namespace ORLEX
