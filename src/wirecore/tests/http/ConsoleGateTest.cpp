// Who may reach the console ("/cmd/*" and "execmd") without credentials.

#include <gtest/gtest.h>

#include <Poco/Net/IPAddress.h>

#include "HttpTestSupport.h"
#include "wirecore/CAbstractHTTPRequestHandler.h"
#include "wirecore/HTTPSharedValues.h"

using ORLEX::Net::CAbstractHTTPRequestHandler;

namespace {

TEST(ConsoleGate, RemoteClientsNeedCredentialsOrTheSetting) {
    struct Row {
        const char* client;
        bool authenticated;
        bool remoteSetting;
        bool allowed;
    } rows[] = {
        {"127.0.0.1", false, false, true},    {"127.8.0.3", false, false, true},
        {"::1", false, false, true},          {"::ffff:127.0.0.1", false, false, true},
        {"192.168.1.9", false, false, false}, {"::ffff:10.0.0.1", false, false, false},
        {"fe80::1", false, false, false},     {"192.168.1.9", true, false, true},
        {"192.168.1.9", false, true, true},
    };
    for (const Row& r : rows) {
        ORLEX::Net::HTTPShared::setRemoteConsole(r.remoteSetting);
        EXPECT_EQ(CAbstractHTTPRequestHandler::consoleAllowedFor(Poco::Net::IPAddress(r.client),
                                                                 r.authenticated),
                  r.allowed)
            << r.client << " auth=" << r.authenticated << " setting=" << r.remoteSetting;
    }
    ORLEX::Net::HTTPShared::setRemoteConsole(false);
}

}  // namespace
