#pragma once

#include "wirecore/CTCPServiceHandler.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// Readiness-style socket handler on one reactor of the "default" group (or
// a connection's own reactor). Sends go straight to the socket; what would
// block waits in the send list. A close calls OnClose only (no OnError) and
// sets the connection's state itself. The same handler is reopened when a
// client connection reconnects.
class WIRECORE_API CTCPReactorHandler : public CTCPServiceHandler {
public:
    CTCPReactorHandler();
    ~CTCPReactorHandler() override;

    // The flag is ignored; at most 16 segments go into the first attempt.
    int sendv(T_IOBuf* bufs, int count, int flag) override;
    int send(const char* data, int len, int flag) override;
    // Nothing to flush in this mode; 0.
    int flushCache() override { return 0; }
    int closeSocket() override;

    // Takes the connected or accepted socket and watches it on reactor();
    // -1 without a bound connection.
    int open(ACE_HANDLE socket);

    int handle_input(ACE_HANDLE fd) override;
    int handle_close(ACE_HANDLE fd, ACE_Reactor_Mask mask) override;

private:
    // Loop-side close: the handler leaves the loop, queued blocks return to
    // the pool, the state becomes connectFail or closed, then OnClose.
    void closeFromLoop(bool removeFromLoop);
};

}  // namespace Net
}  // namespace ORLEX
