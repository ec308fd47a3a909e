#pragma once

// The message-queue service object a host loads through _make_MQ_Service:
// init starts the router's server socket and registers the console commands
// "mqserver", "mqroute" and "mqmsg"; fini withdraws them and closes the
// router. Settings: mqsvr.port (9998), mqsvr.bind ("127.0.0.1"),
// mqsvr.security.enable (false) with mqsvr.security.secretkey or
// mqsvr.security.keyfile, mqsvr.msg.maxsize, mqsvr.login.secret (none: no
// management server can log in), mqsvr.console.remote (false), debug.mqmsg.
// init, fini and info run on the host's service-configuration thread.

#include <ace/Service_Object.h>

#include "bedrock/ICmdTarget.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {
class CZMQServer;

// Console commands of the message queue. The server is looked up at each
// command through the router, so a command never reaches a server that a
// service's fini has freed.
class WIRECORE_API CZMQCmdTarget : public ORLEX::ICmdTarget {
public:
    void onCommand(CCmd& cmd) override;
};

}  // namespace Net
}  // namespace ORLEX

class WIRECORE_API MQ_Service : public ACE_Service_Object {
public:
    MQ_Service();
    ~MQ_Service() override;
    int init(int argc, ACE_TCHAR* argv[]) override;
    int fini() override;
    int info(ACE_TCHAR** info, size_t length) const override;

private:
    ORLEX::Net::CZMQCmdTarget m_target;
    bool m_running = false;
};

// ACE service factory: stores the deleter of the service's own type in
// *deleter (when not null) and returns a new MQ_Service.
extern "C" WIRECORE_API ACE_Service_Object* _make_MQ_Service(void (**deleter)(void*));
