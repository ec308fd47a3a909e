#pragma once

#include "wirecore/CTCPServiceHandler.h"
#include "wirecore/WirecoreExport.h"

#include <ace/INET_Addr.h>

namespace ORLEX {
namespace Net {

// Completion-style socket handler on the "default" pool: one read is always
// outstanding while the socket is open (the handler is watched for reads),
// and every send becomes writes of its own, queued in order when the socket
// would block. Any close ends on a pool thread with OnError, then OnClose.
// In cache mode (send mode 1) small messages sent with flag 0 are gathered
// into one block, written when full, by flushCache, or at the next module
// tick at the latest.
class WIRECORE_API CTCPProactorHandler : public CTCPServiceHandler {
public:
    CTCPProactorHandler();
    ~CTCPProactorHandler() override;

    int sendv(T_IOBuf* bufs, int count, int flag) override;
    int send(const char* data, int len, int flag) override;
    int flushCache() override;
    int closeSocket() override;
    // "\r\n read_count=" reads "\r\n write_count=" writes.
    std::string info() override;

    // The peer and local address of the socket about to open.
    void addresses(const ACE_INET_Addr& remote, const ACE_INET_Addr& local);
    // Takes the connected or accepted socket (registered with reactor()):
    // buffers, send-queue size, onEstablish and the first read; 0, or -1
    // when the socket could not be watched (the handler is then closed).
    int open(ACE_HANDLE socket);

    int handle_input(ACE_HANDLE fd) override;
    int handle_close(ACE_HANDLE fd, ACE_Reactor_Mask mask) override;

private:
    int openStreams();
    int directSend(class CIOBufVec& vec);
    int cachedSend(class CIOBufVec& vec);
    // Loop-side end of the socket; the cache block goes back to the pool.
    void finish(bool removeFromLoop);

    ACE_Message_Block* m_cacheBlock = nullptr;
};

}  // namespace Net
}  // namespace ORLEX
