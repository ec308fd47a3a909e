#include "wirecore/SIP_Service.h"

#include "bedrock/Config.h"
#include "bedrock/ExitOnFatal.h"
#include "bedrock/Logging.h"
#include "bedrock/StringUtil.h"
#include "bedrock/Version.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/CSIPServer.h"
#include "wirecore/CUDPSockBase.h"
#include "wirecore/ServiceInfo.h"

#include <string>

namespace ORLEX {
namespace SIP {

int SIP_Service::init(int, ACE_TCHAR*[]) {
    const int port = ORLEX::Config::getInt("sip.port", 5060);
    const std::string ip = ORLEX::Config::getString("sip.localip", "0.0.0.0");
    if (CSIPServer::instance()->start(port, ip) != 0) {
        ORLEX::exit_on_fatal(3);
    }
    ORLEX_LOG_INFO("SIP service start success on "
                   << ip << ":"
                   << ORLEX::Net::CUDPSockBase::boundPort(CSIPServer::instance()->imp()->socket()));
    return 0;
}

int SIP_Service::fini() {
    CSIPServer::instance()->stop();
    CSIPServer::closeSingleton();
    return 0;
}

int SIP_Service::info(ACE_TCHAR** info, size_t length) const {
    return ORLEX::Net::copyServiceInfo(info, length, "V1.0.001", __DATE__, __TIME__);
}

}  // namespace SIP
}  // namespace ORLEX

extern "C" ACE_Service_Object* _make_SIP_Service(void (**deleter)(void*)) {
    if (deleter != nullptr) {
        // Deleted through its own type: the service is no CDelayDelete.
        *deleter = &ORLEX::Net::CDelayDelete::deleteAs<ORLEX::SIP::SIP_Service>;
    }
    return new ORLEX::SIP::SIP_Service;
}
