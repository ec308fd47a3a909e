#pragma once

#include "wirecore/CITCPManager.h"
#include "wirecore/CNetCmdTarget.h"
#include "wirecore/WirecoreExport.h"

#include <list>

namespace ORLEX {
namespace Net {

class CTCPConnection;
class CTCPServer;

// The TCP manager singleton: looks each handle up in the connection table
// (under its lock, released before acting) and forwards to the connection.
// Never deleted. Listen is called from set-up code (the server list has no
// lock).
class WIRECORE_API CTCPManager : public CITCPManager {
public:
    // The singleton (made on first use; registers the console target).
    static CTCPManager* instance();

    uint64_t Connect(const CNetAddr& server, CITCPHandler* handler, CIMessageAnalyzer* analyzer,
                     CTCPOption* option) override;
    uint64_t Connect(const CNetAddr& server, CITCPHandler* handler, CTCPOption* option) override;
    int Listen(const CNetAddr& local, CITCPHandler* handler, CIMessageAnalyzer* analyzer,
               CTCPOption* option) override;
    bool IsConnected(uint64_t handle) override;
    int Close(uint64_t handle) override;
    int SendV(uint64_t handle, T_IOBuf* bufs, int count, int flag) override;
    int Send(uint64_t handle, const char* data, int len, int flag) override;
    int SetSendQueueSize(uint64_t handle, unsigned size) override;
    CITCPHandler* GetHandler(uint64_t handle) override;
    int SetHandler(uint64_t handle, CITCPHandler* handler) override;
    CTCPOption* GetOption(uint64_t handle) override;
    int GetSockAddr(uint64_t handle, _SockAddr& addr) override;
    CIConnection* GetConnection(uint64_t handle) override;

    // The server listening (or having tried to listen) on the address, or null.
    CTCPServer* findServer(const CNetAddr& local);

private:
    CTCPManager();
    ~CTCPManager() override;
    CTCPConnection* find(uint64_t handle);

    std::list<CTCPServer*> m_servers;
    CNetCmdTarget m_cmdTarget;
};

}  // namespace Net
}  // namespace ORLEX
