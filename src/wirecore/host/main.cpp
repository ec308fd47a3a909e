// orlexhost <configuration file>
// Loads the configuration (properties, ini or xml) through the configuration
// facade, starts the logger, creates the services the configuration names,
// runs console commands read from standard input, and stops the services
// cleanly on SIGINT or SIGTERM (exit status 0).
//
// Host settings: host.services / host.svc.conf (see ServiceHost.h),
// host.database (path of the default configuration database; without it the
// built-in /data/data.db, whose folder is made when missing).

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "ServiceHost.h"
#include "bedrock/CCmdController.h"
#include "bedrock/CConfigApplication.h"
#include "bedrock/CLog.h"
#include "bedrock/CSqliteObj.h"
#include "bedrock/Config.h"
#include "wirecore/CTaskSchedule.h"

namespace {

std::atomic<bool> g_stop{false};

// Reads standard input line by line without blocking shut-down: polls with
// a short time-out and hands each complete line to the console. End of input
// ends only the console, not the host.
void consoleLoop() {
    std::string pending;
    char buf[512];
    while (!g_stop) {
        pollfd pfd{0, POLLIN, 0};
        const int r = ::poll(&pfd, 1, 200);
        if (r <= 0) {
            continue;
        }
        const ssize_t n = ::read(0, buf, sizeof buf);
        if (n <= 0) {
            return;
        }
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, nl) + "\n");
            pending.erase(0, nl + 1);
            ORLEX::CCmdController::Instance().consoleStep(line, std::cout);
            std::cout.flush();
        }
        if (pending.size() > 4096) {
            pending.clear();  // no console line is that long
        }
    }
}

// The default configuration database: "host.database", else the library's
// built-in path. Says once which file is used and makes its folder; false
// (after one line on standard error) when the folder cannot be made.
bool useDatabase(const std::string& setting) {
    const std::string path =
        setting.empty() ? ORLEX::CSqliteObj::getDefaultConifgDBFile().convertString() : setting;
    Poco::File folder(Poco::Path(path).makeAbsolute().parent());
    std::string why;
    try {
        folder.createDirectories();
        if (!folder.isDirectory()) {
            why = folder.path() + " is not a folder";
        }
    } catch (const Poco::Exception& e) {
        why = e.displayText();
    }
    if (!why.empty()) {
        std::cerr << "orlexhost: cannot use database " << path << " (set host.database): " << why
                  << "\n";
        return false;
    }
    ORLEX::CSqliteObj::setDefaulConfigDBFile(CData(path));
    std::cout << "orlexhost: database " << path << std::endl;
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::cerr << "usage: orlexhost <configuration file>\n";
        return 1;
    }
    // Signals are taken by sigwait on the main thread only; every thread
    // the services start inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<ORLEX::CConfigApplication> app;
    try {
        app.reset(new ORLEX::CConfigApplication(argv[1]));
    } catch (const Poco::Exception& e) {
        std::cerr << "orlexhost: cannot read " << argv[1] << ": " << e.displayText() << "\n";
        return 1;
    }
    try {
        ORLEX::CLog::Instance().init();
    } catch (const Poco::Exception& e) {
        std::cerr << "orlexhost: logger settings: " << e.displayText() << "\n";
        return 1;
    }
    if (!useDatabase(ORLEX::Config::getString("host.database", ""))) {
        return 1;
    }

    ServiceHost host;
    if (host.open(argv[0]) != 0) {
        std::cerr << "orlexhost: service configurator failed\n";
        return 1;
    }
    const std::string configDir = Poco::Path(argv[1]).makeAbsolute().parent().toString();
    if (host.loadServices(configDir) != 0) {
        host.close();
        return 1;
    }
    std::cout << "orlexhost: services started" << std::endl;

    std::thread console(consoleLoop);
    int sig = 0;
    sigwait(&signals, &sig);
    g_stop = true;
    std::cout << "orlexhost: stopping on signal " << sig << std::endl;
    host.close();
    console.join();
    ORLEX::Net::CTaskSchedule::drainAndClose();
    std::cout << "orlexhost: stopped" << std::endl;
    return 0;
}
