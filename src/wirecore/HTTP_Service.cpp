#include "wirecore/HTTP_Service.h"

#include <Poco/String.h>

#include "bedrock/CSqliteObj.h"
#include "bedrock/Config.h"
#include "bedrock/ExitOnFatal.h"
#include "bedrock/StringUtil.h"
#include "bedrock/Version.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/ServiceInfo.h"
#include "wirecore/CHTTPServer.h"
#include "wirecore/CWebUserTable.h"
#include "wirecore/HTTPSharedValues.h"

using ORLEX::Net::AUTHENTICATE_TYPE;
using ORLEX::Net::CHTTPAuthentication;
using ORLEX::Net::CHTTPServer;

// Exit status of a configuration that names no known authentication mode.
static const int kBadSettingExit = 4;

HTTP_Service::HTTP_Service() = default;

HTTP_Service::~HTTP_Service() {
    fini();
}

bool HTTP_Service::parseAuthenticationMode(const std::string& text, AUTHENTICATE_TYPE& mode) {
    const std::string v = Poco::trim(text);
    if (Poco::icompare(v, "NO") == 0) {
        mode = ORLEX::Net::AUTH_NONE;
    } else if (Poco::icompare(v, "BASIC") == 0) {
        mode = ORLEX::Net::AUTH_BASIC;
    } else if (Poco::icompare(v, "DIGEST") == 0) {
        mode = ORLEX::Net::AUTH_DIGEST;
    } else {
        return false;
    }
    return true;
}

int HTTP_Service::init(int, ACE_TCHAR*[]) {
    if (m_server != nullptr) {
        return 0;
    }
    const int port = ORLEX::Config::getInt("web.port", 80);
    const std::string bind = ORLEX::Config::getString("web.bind", "0.0.0.0");
    const std::string root = ORLEX::Config::getString("web.root", "./webdoc");
    const std::string authText = ORLEX::Config::getString("web.authentication", "NO");
    const bool all = ORLEX::Config::getBool("web.authentication.all", false);
    AUTHENTICATE_TYPE mode = ORLEX::Net::AUTH_NONE;
    if (!parseAuthenticationMode(authText, mode)) {
        // A typo must not leave the web pages open: refuse to start.
        ORLEX::exit_on_fatal(kBadSettingExit, "web.authentication must be NO, BASIC or DIGEST");
    }
    CHTTPAuthentication* auth = CHTTPAuthentication::instance();
    auth->setNonceLifetime(ORLEX::Config::getInt("web.authentication.nonce.timeout", 300));
    ORLEX::Net::HTTPShared::setRemoteConsole(ORLEX::Config::getBool("web.console.remote", false));

    // Users and web root are in place before the first request is served:
    // no window in which valid users are refused or "." is the web root.
    ORLEX::CSqliteObj db;
    ORLEX::Net::CWebUserTable::prepare(db, ORLEX::Config::getString("web.admin.password", ""));
    if (mode != ORLEX::Net::AUTH_NONE) {
        ORLEX::Net::CWebUserTable::load(db, *auth);
    }
    m_server = std::make_unique<CHTTPServer>();
    m_server->setThreads(ORLEX::Config::getInt("web.threads", CHTTPServer::DEFAULT_THREADS));
    m_server->setQueue(ORLEX::Config::getInt("web.queue", CHTTPServer::DEFAULT_QUEUE));
    m_server->setStopGrace(
        ORLEX::Config::getInt("web.stop.grace", CHTTPServer::DEFAULT_STOP_GRACE_MS));
    auth->setCheckAll(all);
    m_server->setAuthencateType(mode);
    m_server->setWebRoot(root);
    if (m_server->Start(bind, port) != 0) {
        ORLEX::exit_on_fatal(2);
    }
    return 0;
}

int HTTP_Service::fini() {
    if (m_server != nullptr) {
        m_server->Stop();  // returns once no request runs any more
        m_server.reset();
    }
    return 0;
}

int HTTP_Service::info(ACE_TCHAR** info, size_t length) const {
    return ORLEX::Net::copyServiceInfo(info, length, "V1.0.001", __DATE__, __TIME__);
}

extern "C" ACE_Service_Object* _make_HTTP_Service(void (**deleter)(void*)) {
    if (deleter != nullptr) {
        // Deleted through its own type: the service is no CDelayDelete.
        *deleter = &ORLEX::Net::CDelayDelete::deleteAs<HTTP_Service>;
    }
    return new HTTP_Service;
}
