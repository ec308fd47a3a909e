// kq410host: hosts the browser control for web pages on this computer. It
// shows the control in a window of its own, serves its web folder over HTTP
// and the control's interface over a WebSocket endpoint, both on 127.0.0.1
// only, and writes the start page's address with the per-start token to a
// status file that only its user can read.
//
//   kq410host [--key=value ...]
//
// Settings: host.webRoot (default: the "kq410web" folder beside the
// program), host.port and host.wsPort (0: free ports), host.origins (allowed
// page origins, comma-separated; default the host's own origin),
// host.allowDestructive (restart, reset and upgrade methods; default off),
// host.statusFile (default $XDG_RUNTIME_DIR/kq410host.status, else
// ~/.config/orlex/kq410host.status), host.screenshot (a test option: the
// window's picture on the "screenshot" request). SIGINT or SIGTERM ends it.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "bedrock/AtomicFile.h"
#include "bedrock/CConfigApplication.h"
#include "bedrock/Config.h"
#include "bedrock/Logging.h"
#include "bedrock/SecureRandom.h"
#include "browserctl/control/CHostPolicy.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/host/CHostBridge.h"
#include "browserctl/host/CHostServer.h"
#include "platform/com/ComCat.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/WindowSystem.h"
#include "wirecore/CHTTPServer.h"

extern "C" HRESULT DllRegisterServer();

namespace {

int g_argc = 0;
char** g_argv = nullptr;

// A free TCP port of the loopback address (0 when none can be had).
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

std::string ProgramFolder() {
    char path[4096] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string p = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("./");
    return p.substr(0, p.rfind('/') + 1);
}

std::string DefaultStatusFile() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        return std::string(run) + "/kq410host.status";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/orlex/kq410host.status";
}

class CHostApp : public CWinApp {
public:
    CHostApp() : CWinApp("kq410host") {}

    BOOL InitInstance() override {
        for (int i = 1; i < g_argc; ++i) {
            const std::string arg = g_argv[i];
            const size_t eq = arg.find('=');
            if (arg.rfind("--", 0) != 0 || eq == std::string::npos) {
                std::cerr << "kq410host: arguments are --key=value settings\n";
                return FALSE;
            }
            m_config.set(arg.substr(2, eq - 2), arg.substr(eq + 1));
        }
        CoInitialize(nullptr);
        CHostPolicy::Instance().SetAllowDestructive(
            ORLEX::Config::getBool("host.allowDestructive", false));

        if (!m_frame.CreateEx(0, nullptr, "KQ410", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(0, 0, 960, 720), nullptr, 0)) {
            return FALSE;
        }
        m_pMainWnd = &m_frame;
        if (!CreateControl()) {
            return FALSE;
        }
        const std::string token = ORLEX::secureRandomHex(16);
        m_bridge = std::make_unique<CHostBridge>(m_control, token);
        const std::string shot = ORLEX::Config::getString("host.screenshot", "");
        if (!shot.empty()) {
            m_bridge->SetScreenshot(
                [this, shot] { return mfc::CUiDriver::Screenshot(m_frame, shot); });
        }

        m_http.setWebRoot(ORLEX::Config::getString("host.webRoot", ProgramFolder() + "kq410web"));
        if (m_http.Start("127.0.0.1", ORLEX::Config::getInt("host.port", 0)) != 0) {
            std::cerr << "kq410host: the HTTP port cannot be opened\n";
            return FALSE;
        }
        const std::string origin = "http://127.0.0.1:" + std::to_string(m_http.port());
        m_config.set("websocket.origins", ORLEX::Config::getString("host.origins", origin));
        int wsPort = ORLEX::Config::getInt("host.wsPort", 0);
        if (wsPort == 0) {
            wsPort = FreeLoopbackPort();
        }
        m_server = std::make_unique<CHostServer>(m_bridge.get());
        if (m_server->Start(wsPort) != 0) {
            std::cerr << "kq410host: the WebSocket port cannot be opened\n";
            return FALSE;
        }
        CHostServer* server = m_server.get();
        m_bridge->SetEventSender([server](const std::string& text) { server->Broadcast(text); });

        const std::string url =
            origin + "/index.html#token=" + token + "&ws=" + std::to_string(wsPort);
        const std::string status = ORLEX::Config::getString("host.statusFile", DefaultStatusFile());
        std::string error;
        if (!ORLEX::writeFileAtomically(status,
                                        "url=" + url + "\ntoken=" + token +
                                            "\nhttp=" + std::to_string(m_http.port()) +
                                            "\nws=" + std::to_string(wsPort) + "\n",
                                        ORLEX::FileAccess::Private, &error)) {
            std::cerr << "kq410host: " << error << "\n";
            return FALSE;
        }
        std::cout << "kq410host: serving " << origin << "/index.html; the start page with its "
                  << "token is in " << status << std::endl;
        return TRUE;
    }

    int ExitInstance() override {
        if (m_server) {
            m_server->SetBridge(nullptr);
        }
        m_bridge.reset();
        m_control.Release();
        m_http.Stop();
        if (m_server) {
            CHostServer::StopTransport();
        }
        return 0;
    }

private:
    // The control by its ProgID, registering the module when it is missing.
    bool CreateControl() {
        CLSID clsid{};
        if (FAILED(CLSIDFromProgID(kKQ410ProgId, &clsid))) {
            if (FAILED(DllRegisterServer()) || FAILED(CLSIDFromProgID(kKQ410ProgId, &clsid))) {
                std::cerr << "kq410host: the control cannot be registered\n";
                return false;
            }
        }
        IDispatch* dispatch = nullptr;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                    reinterpret_cast<void**>(&dispatch))) ||
            dispatch == nullptr) {
            std::cerr << "kq410host: the control cannot be created\n";
            return false;
        }
        m_control.Attach(dispatch);
        CKQ410Ctrl* control = com::ObjectOf<CKQ410Ctrl>(dispatch);
        CRect client;
        m_frame.GetClientRect(&client);
        return control != nullptr && control->CreateControlWindow(m_frame, client);
    }

    ORLEX::CConfigApplication m_config;
    CWnd m_frame;
    CComPtr<IDispatch> m_control;
    std::unique_ptr<CHostBridge> m_bridge;
    ORLEX::Net::CHTTPServer m_http;
    std::unique_ptr<CHostServer> m_server;
};

CHostApp g_app;

}  // namespace

int main(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
    // SIGINT and SIGTERM end the message loop (every thread inherits the mask).
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::thread([stop] {
        int signal = 0;
        sigwait(&stop, &signal);
        mfc::PostToUi([] { ::PostQuitMessage(0); });
    }).detach();
    return mfc::RunApplication(argc, argv);
}
