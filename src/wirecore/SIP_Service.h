#pragma once

// The SIP service object, loaded by a host through _make_SIP_Service. init
// reads "sip.port" (5060) and "sip.localip" ("0.0.0.0") and starts the
// process-wide CSIPServer; a socket that cannot be opened (or a second
// init) ends the process with exit status 3. init, fini and info run on the
// host's service-configuration thread.

#include "wirecore/WirecoreExport.h"

#include <ace/Service_Object.h>

namespace ORLEX {
namespace SIP {

class WIRECORE_API SIP_Service : public ACE_Service_Object {
public:
    // 0, or ends the process ("udp open failed").
    int init(int argc, ACE_TCHAR* argv[]) override;
    // Stops and frees the server; 0.
    int fini() override;
    // Copies the version text into *info (length bytes); 0, -1 without buffer.
    int info(ACE_TCHAR** info, size_t length) const override;
};

}  // namespace SIP
}  // namespace ORLEX

// ACE service factory: stores the service's deleter in *deleter (when not
// null) and returns a new SIP_Service.
extern "C" WIRECORE_API ACE_Service_Object* _make_SIP_Service(void (**deleter)(void*));
