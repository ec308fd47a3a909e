#pragma once

// The SIP endpoint over UDP (namespace ORLEX::SIP): one socket of the UDP
// factory; every received datagram is parsed into a request or a response
// and discarded. It sends nothing (receive-only). The raw text is logged at
// level 7 with the values of Authorization and Proxy-Authorization lines
// hidden.
//
// Threads: OnReceive on the UDP factory's pool, one datagram at a time;
// start/stop/instance/closeSingleton on the host's service thread.

#include "wirecore/CIUDPSocket.h"
#include "wirecore/WirecoreExport.h"

#include <memory>
#include <string>

namespace ORLEX {
namespace SIP {

class WIRECORE_API CSIPServerImp : public ORLEX::Net::CIUDPSocketOwner {
public:
    CSIPServerImp() = default;
    virtual ~CSIPServerImp();
    // 1 when running already, 0 started, -1 no socket.
    int start(int port, const std::string& ip);
    // Detaches and closes the socket; 0.
    int stop();
    void OnReceive(const char* buffer, unsigned int length, const ACE_INET_Addr& from,
                   int offset) override;
    void OnClose(int code) override;
    ORLEX::Net::CIUDPSocket* socket() const { return m_socket; }

private:
    ORLEX::Net::CIUDPSocket* m_socket = nullptr;
};

class WIRECORE_API CSIPServer {
public:
    CSIPServer();
    ~CSIPServer();
    CSIPServer(const CSIPServer&) = delete;
    CSIPServer& operator=(const CSIPServer&) = delete;

    int start(int port, const std::string& ip);
    int stop();
    CSIPServerImp* imp() const { return m_imp.get(); }

    // The process-wide server, made on the first call.
    static CSIPServer* instance();
    // Stops and deletes the instance when it exists.
    static void closeSingleton();

    // The text as logged: the values of Authorization and
    // Proxy-Authorization lines replaced by "<hidden>".
    static std::string redactForLog(const std::string& text);

private:
    std::unique_ptr<CSIPServerImp> m_imp;
};

}  // namespace SIP
}  // namespace ORLEX
