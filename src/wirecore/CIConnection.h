#pragma once

#include "wirecore/CITCPManager.h"
#include "wirecore/WirecoreExport.h"

#include <cstdint>

namespace ORLEX {
namespace Net {

// The connection behind a tcp handle, as other layers hold it. Forwarding
// operations answer -1 (0 for the sizes) while the connection has no socket
// handler. Any thread.
class WIRECORE_API CIConnection {
public:
    virtual uint64_t tcpHandle() = 0;
    // Local close; 0 (-1 for a server connection without socket handler).
    virtual int close() = 0;
    virtual int sendv(T_IOBuf* bufs, int count, int flag) = 0;
    virtual int send(const char* data, int len, int flag) = 0;
    // Free bytes of the send queue.
    virtual unsigned sendQueueSpace() = 0;
    // Size limit of the send queue.
    virtual unsigned sendQueueCapacity() = 0;
    // Block size of the send queue (the cache block size).
    virtual unsigned cacheBlockSize() = 0;
    // -1 for n <= 0, else 0.
    virtual int setCacheBlockSize(int n) = 0;
    // 1 to 0x400000 applied, other sizes ignored; 0.
    virtual int setSendQueueSize(unsigned size) = 0;
    virtual int reserved1(void*) = 0;
    virtual int reserved2(void*) = 0;
    // Remote into clientAddr, local into serverAddr; 0.
    virtual int getSockAddr(_SockAddr* addr) = 0;
    // A pointer kept for the owner (not owned); 0.
    virtual int setUserData(void* data) = 0;
    virtual void* userData() = 0;
    // 1 = cache mode (small messages with flag 0 gathered into one write); 0.
    virtual int setSendMode(int mode) = 0;
    virtual void reserved3() = 0;

protected:
    // Connections are deleted by the connection table only.
    virtual ~CIConnection() = default;
};

}  // namespace Net
}  // namespace ORLEX
