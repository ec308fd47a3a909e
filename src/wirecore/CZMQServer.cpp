#include "wirecore/CZMQServer.h"

#include <Poco/String.h>

#include <fstream>
#include <sstream>

#include "bedrock/Config.h"
#include "bedrock/ExitOnFatal.h"
#include "bedrock/Logging.h"

namespace ORLEX {
namespace Net {

CZMQServerImp::CZMQServerImp() : CZMQSocketBase(ZMQ_ROUTER) {}

CZMQServerImp::~CZMQServerImp() {
    stop();
}

int CZMQServerImp::start(const char* address, bool security) {
    if (address == nullptr) {
        return -1;
    }
    m_address = address;
    m_security = security;
    return CZMQSocketBase::start();
}

std::string CZMQServerImp::configuredSecretKey() {
    std::string key = ORLEX::Config::getString("mqsvr.security.secretkey", "");
    if (key.empty()) {
        const std::string file = ORLEX::Config::getString("mqsvr.security.keyfile", "");
        if (!file.empty()) {
            std::ifstream in(file);
            std::stringstream ss;
            ss << in.rdbuf();
            key = ss.str();
        }
    }
    key = Poco::trim(key);
    return key.size() == 40 ? key : std::string();
}

void CZMQServerImp::onStart() {
    try {
        m_socket->set(zmq::sockopt::tcp_keepalive, 1);
        m_socket->set(zmq::sockopt::tcp_keepalive_idle, 30);
        m_socket->set(zmq::sockopt::tcp_keepalive_cnt, 3);
        m_socket->set(zmq::sockopt::tcp_keepalive_intvl, 5);
        if (m_security) {
            const std::string key = configuredSecretKey();
            if (key.empty()) {
                ORLEX_LOG_ERROR(
                    "MQ server security is on but no valid secret key is set "
                    "(mqsvr.security.secretkey or mqsvr.security.keyfile)");
                ORLEX::exit_on_fatal(2, "mq server secret key missing");
            }
            m_socket->set(zmq::sockopt::curve_server, 1);
            m_socket->set(zmq::sockopt::curve_secretkey, key);
        }
        m_socket->bind(m_address);
        // The endpoint bound: the port the system chose for port 0.
        ORLEX_LOG_INFO("MQ Service start success on:"
                       << m_socket->get(zmq::sockopt::last_endpoint));
    } catch (const zmq::error_t& e) {
        ORLEX_LOG_ERROR("MQ server start failed on addr : " << m_address << ", errnum=" << e.num()
                                                            << ", error msg:" << e.what());
        ORLEX::exit_on_fatal(2);
    }
}

}  // namespace Net
}  // namespace ORLEX
