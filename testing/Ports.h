#pragma once

// Loopback ports for tests that start a server and tell a peer where it is.

namespace orlextest {

// A port on 127.0.0.1 that was free a moment ago: bound with port 0 and
// closed again (another process may take it in between; tests accept that
// small risk). type is SOCK_STREAM or SOCK_DGRAM. Returns 0 on failure.
int freeLoopbackPort(int type);

}  // namespace orlextest
