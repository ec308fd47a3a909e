#pragma once

// The message-queue server: one ROUTER socket bound to the configured
// address. With security on it is a CURVE server whose secret key comes
// from "mqsvr.security.secretkey" (40-character Z85 text) or the file named
// by "mqsvr.security.keyfile"; the key is never built in and never logged.
// A bind or key failure ends the process (exit_on_fatal 2).

#include <string>

#include "wirecore/CZMQSocketBase.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CZMQServerImp : public CZMQSocketBase {
public:
    CZMQServerImp();
    ~CZMQServerImp() override;
    // Keeps the address and the security flag and starts the poll thread:
    // 0, or -1 for a null address.
    int start(const char* address, bool security);
    bool security() const { return m_security; }
    const std::string& address() const { return m_address; }

    // The 40-character Z85 secret key from the settings, "" when none is
    // configured or the key file cannot be read.
    static std::string configuredSecretKey();

protected:
    void onStart() override;

private:
    using CZMQSocketBase::start;
    std::string m_address;
    bool m_security = false;
};

// Owner of the process's one server socket (made and deleted with it).
class WIRECORE_API CZMQServer {
public:
    CZMQServer() : m_imp(new CZMQServerImp) {}
    ~CZMQServer() { delete m_imp; }
    CZMQServer(const CZMQServer&) = delete;
    CZMQServer& operator=(const CZMQServer&) = delete;

    int start(const char* address, bool security) { return m_imp->start(address, security); }
    void stop() { m_imp->stop(); }
    int send(int id, const char* body, int length, const CData& identity) {
        return m_imp->send(id, body, length, identity);
    }
    void setHandler(CZMQMsgHandler* handler) { m_imp->setHandler(handler); }
    void toStream(std::ostream& out) { m_imp->toStream(out); }
    CZMQServerImp* imp() { return m_imp; }

private:
    CZMQServerImp* m_imp;
};

}  // namespace Net
}  // namespace ORLEX
