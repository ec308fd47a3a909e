#include "wirecore/WS_RTSP_Service.h"

#include "bedrock/Config.h"
#include "bedrock/ExitOnFatal.h"
#include "bedrock/StringUtil.h"
#include "bedrock/Version.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/ServiceInfo.h"
#include "wirecore/CWebSocketRTSPProxy.h"
#include "wirecore/CWebSocketServer.h"

namespace ORLEX {
namespace Net {

int WS_RTSP_Service::init(int, ACE_TCHAR*[]) {
    const int rtspPort = ORLEX::Config::getInt("rtsp.port", 554);
    const int port = ORLEX::Config::getInt("rtsp.websocket.port", rtspPort + 1);
    if (getWebSocketServer()->start(port, "0.0.0.0") != 0) {
        ORLEX::exit_on_fatal(2);  // a taken port ends the host, as for HTTP
    }
    CWebSocketRTSPProxy::instance();
    return 0;
}

int WS_RTSP_Service::fini() {
    return 0;
}

int WS_RTSP_Service::info(ACE_TCHAR** info, size_t length) const {
    return ORLEX::Net::copyServiceInfo(info, length, "V1.0.001", __DATE__, __TIME__);
}

}  // namespace Net
}  // namespace ORLEX

extern "C" ACE_Service_Object* _make_WS_RTSP_Service(void (**deleter)(void*)) {
    if (deleter != nullptr) {
        // Deleted through its own type: the service is no CDelayDelete.
        *deleter = &ORLEX::Net::CDelayDelete::deleteAs<ORLEX::Net::WS_RTSP_Service>;
    }
    return new ORLEX::Net::WS_RTSP_Service;
}
