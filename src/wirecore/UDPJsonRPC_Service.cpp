#include "wirecore/UDPJsonRPC_Service.h"

#include "bedrock/Config.h"
#include "bedrock/StringUtil.h"
#include "bedrock/Version.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/ServiceInfo.h"
#include "wirecore/CUDPJsonRPCServer.h"

#include <string>

namespace ORLEX {
namespace Net {

UDPJsonRPC_Service::UDPJsonRPC_Service() = default;

UDPJsonRPC_Service::~UDPJsonRPC_Service() {
    fini();
}

int UDPJsonRPC_Service::init(int, ACE_TCHAR*[]) {
    if (m_server != nullptr) {
        return -1;
    }
    m_server = new CUDPJsonRPCServer();
    const int port = ORLEX::Config::getInt("jsonrpc.udp.port", 2020);
    const std::string ip = ORLEX::Config::getString("jsonrpc.udp.ip", "127.0.0.1");
    return m_server->start(port, ip.c_str());
}

int UDPJsonRPC_Service::fini() {
    if (m_server != nullptr) {
        m_server->stop();
        delete m_server;
        m_server = nullptr;
    }
    return 0;
}

int UDPJsonRPC_Service::info(ACE_TCHAR** info, size_t length) const {
    return ORLEX::Net::copyServiceInfo(info, length, "V1.0.001", __DATE__, __TIME__);
}

}  // namespace Net
}  // namespace ORLEX

extern "C" ACE_Service_Object* _make_UDPJsonRPC_Service(void (**deleter)(void*)) {
    if (deleter != nullptr) {
        // Deleted through its own type: the service is no CDelayDelete.
        *deleter = &ORLEX::Net::CDelayDelete::deleteAs<ORLEX::Net::UDPJsonRPC_Service>;
    }
    return new ORLEX::Net::UDPJsonRPC_Service;
}
