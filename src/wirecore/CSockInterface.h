#pragma once

#include "wirecore/CITCPManager.h"
#include "wirecore/CNetAddr.h"
#include "wirecore/WirecoreExport.h"

#include <cstdint>

namespace ORLEX {
namespace Net {

class CIConnection;

// A small value naming a connection (handle, connection, addresses) through
// which higher layers write to it. The connection is borrowed.
class WIRECORE_API CSockInterface {
public:
    // No handle, no connection, empty addresses.
    CSockInterface();
    // Looks the connection up through the TCP manager.
    explicit CSockInterface(uint64_t tcpHandle);
    // Null leaves the default.
    explicit CSockInterface(CIConnection* connection);
    CSockInterface(const CSockInterface& other) = default;
    CSockInterface& operator=(const CSockInterface& other) = default;
    virtual ~CSockInterface() = default;

    // Writes with flag 1 through the connection, else through the manager by
    // handle; -1 without either.
    virtual int send(const char* data, int len);
    // A new copy (caller owns it).
    virtual CSockInterface* clone();
    virtual int getType() { return 1; }

    const _SockAddr& sockAddr() const { return m_addr; }
    const CNetAddr& clientAddr() const { return m_addr.clientAddr; }
    const CNetAddr& serverAddr() const { return m_addr.serverAddr; }
    CIConnection* tcpConnection() const { return m_connection; }
    void tcpConnection(CIConnection* c) { m_connection = c; }
    uint64_t tcpHandle() const { return m_tcpHandle; }
    void tcpHandle(uint64_t h) { m_tcpHandle = h; }

private:
    uint64_t m_tcpHandle = INVALID_TCP_HANDLE;
    CIConnection* m_connection = nullptr;
    _SockAddr m_addr;
};

}  // namespace Net
}  // namespace ORLEX
