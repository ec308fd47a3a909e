#include "wirecore/CSockInterface.h"

#include "wirecore/CIConnection.h"

namespace ORLEX {
namespace Net {

CSockInterface::CSockInterface() = default;

CSockInterface::CSockInterface(uint64_t tcpHandle) : m_tcpHandle(tcpHandle) {
    CIConnection* c = GetTCPManager()->GetConnection(tcpHandle);
    if (c != nullptr) {
        m_connection = c;
        c->getSockAddr(&m_addr);
    }
}

CSockInterface::CSockInterface(CIConnection* connection) {
    if (connection == nullptr) {
        return;
    }
    m_connection = connection;
    m_tcpHandle = connection->tcpHandle();
    connection->getSockAddr(&m_addr);
}

int CSockInterface::send(const char* data, int len) {
    if (m_connection != nullptr) {
        return m_connection->send(data, len, 1);
    }
    if (m_tcpHandle == INVALID_TCP_HANDLE) {
        return -1;
    }
    return GetTCPManager()->Send(m_tcpHandle, data, len, 1);
}

CSockInterface* CSockInterface::clone() {
    return new CSockInterface(*this);
}

}  // namespace Net
}  // namespace ORLEX
