#include "wirecore/MQ_Service.h"

#include "bedrock/CCmdController.h"
#include "bedrock/StringUtil.h"
#include "bedrock/Version.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/ServiceInfo.h"
#include "wirecore/CMsgRouterImp.h"
#include "wirecore/CZMQServer.h"
#include "wirecore/SecretRedaction.h"

namespace ORLEX {
namespace Net {

void CZMQCmdTarget::onCommand(CCmd& cmd) {
    const CData name = cmd.name();
    if (name == "help") {
        cmd.outHelpInfo("mqserver", "display message queue information ");
        cmd.outHelpInfo("mqroute", "display message queue route information ");
        cmd.outHelpInfo("mqmsg", "display last recv message ");
        return;
    }
    if (name != "mqserver" && name != "mqroute" && name != "mqmsg") {
        return;
    }
    CMsgRouterImp::visit([&](CMsgRouterImp* router) {
        CZMQServer* server = router != nullptr ? router->server() : nullptr;
        if (name == "mqroute") {
            if (router != nullptr) {
                router->toStream(cmd.stream());
            }
        } else if (server == nullptr) {
            cmd.stream() << "mq server is NULL";
        } else if (name == "mqserver") {
            server->toStream(cmd.stream());
        } else {
            // The login body carries the login secret: never shown as sent.
            const std::string last = redactSecrets(server->imp()->lastMessage());
            cmd.stream() << (last.empty() ? std::string("no reveived msg") : last);
        }
    });
}

}  // namespace Net
}  // namespace ORLEX

MQ_Service::MQ_Service() = default;

MQ_Service::~MQ_Service() {
    fini();
}

int MQ_Service::init(int, ACE_TCHAR*[]) {
    if (m_running) {
        return 0;
    }
    ORLEX::Net::CMsgRouterImp* router = ORLEX::Net::CMsgRouterImp::instance();
    router->startServer();
    ORLEX::CCmdController::Instance().addTarget(&m_target);
    m_running = true;
    return 0;
}

int MQ_Service::fini() {
    if (!m_running) {
        return 0;
    }
    // Withdrawn first, so no console command reaches the server being freed.
    ORLEX::CCmdController::Instance().removeTarget(&m_target);
    ORLEX::Net::CMsgRouterImp::closeInstance();
    m_running = false;
    return 0;
}

int MQ_Service::info(ACE_TCHAR** info, size_t length) const {
    return ORLEX::Net::copyServiceInfo(info, length, "V1.0.001", __DATE__, __TIME__);
}

extern "C" ACE_Service_Object* _make_MQ_Service(void (**deleter)(void*)) {
    if (deleter != nullptr) {
        *deleter = &ORLEX::Net::CDelayDelete::deleteAs<MQ_Service>;
    }
    return new MQ_Service;
}
