#pragma once

// The service object of RTSP over WebSocket, loaded by a host through
// _make_WS_RTSP_Service. init reads "rtsp.port" (554) and
// "rtsp.websocket.port" (default "rtsp.port" + 1), starts the WebSocket
// server on that port ("0.0.0.0") and registers the "/ws/rtsp" proxy.
// init, fini and info run on the host's service-configuration thread.

#include "wirecore/WirecoreExport.h"

#include <ace/Service_Object.h>

namespace ORLEX {
namespace Net {

class WIRECORE_API WS_RTSP_Service : public ACE_Service_Object {
public:
    // 0 (the server's start result is not checked).
    int init(int argc, ACE_TCHAR* argv[]) override;
    // 0; the server lives as long as the process.
    int fini() override;
    // Copies the version text into *info (length bytes); 0, -1 without buffer.
    int info(ACE_TCHAR** info, size_t length) const override;
};

}  // namespace Net
}  // namespace ORLEX

// ACE service factory: stores the service's deleter in *deleter (when not
// null) and returns a new WS_RTSP_Service.
extern "C" WIRECORE_API ACE_Service_Object* _make_WS_RTSP_Service(void (**deleter)(void*));
