#pragma once

// The service object of JSON-RPC over UDP, loaded by a host through
// _make_UDPJsonRPC_Service. init reads "jsonrpc.udp.port" (2020),
// "jsonrpc.udp.ip" ("127.0.0.1"), "jsonrpc.udp.maxmsgsize" (4096) and
// "jsonrpc.udp.allow" (peers answered when bound to a non-loopback address)
// and starts the server. init, fini and info run on the host's
// service-configuration thread.

#include "wirecore/WirecoreExport.h"

#include <ace/Service_Object.h>

namespace ORLEX {
namespace Net {

class CUDPJsonRPCServer;

class WIRECORE_API UDPJsonRPC_Service : public ACE_Service_Object {
public:
    UDPJsonRPC_Service();
    ~UDPJsonRPC_Service() override;

    // -1 when a server exists already; otherwise the result of its start.
    int init(int argc, ACE_TCHAR* argv[]) override;
    // Stops and deletes the server; 0.
    int fini() override;
    // Copies the version text into *info (length bytes); 0, -1 without buffer.
    int info(ACE_TCHAR** info, size_t length) const override;

    CUDPJsonRPCServer* server() const { return m_server; }

private:
    CUDPJsonRPCServer* m_server = nullptr;
};

}  // namespace Net
}  // namespace ORLEX

// ACE service factory: stores the service's deleter in *deleter (when not
// null) and returns a new UDPJsonRPC_Service.
extern "C" WIRECORE_API ACE_Service_Object* _make_UDPJsonRPC_Service(void (**deleter)(void*));
