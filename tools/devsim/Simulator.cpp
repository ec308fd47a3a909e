#include "tools/devsim/Simulator.h"

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/devsim/SearchResponder.h"
#include "tools/devsim/ServiceServer.h"

namespace devsim {

namespace {

bool readFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace

Simulator::Simulator(SimOptions options) {
    m_ctx.options = std::move(options);
}

Simulator::~Simulator() {
    stop();
}

void Simulator::useBindIp(SimDevice::Profile* profile, int index) const {
    // A device bound to a real address reports it, so clients can reach what they found.
    if (m_ctx.options.bindIp != "0.0.0.0" && profile->ip == SimDevice::defaultProfile(index).ip) {
        profile->ip = m_ctx.options.bindIp;
    }
}

bool Simulator::loadDevices(std::string* error) {
    m_ctx.devices.clear();
    if (m_ctx.options.devicesFile.empty()) {
        if (m_ctx.options.count < 1 || m_ctx.options.count > 4096) {
            *error = "device count must be 1..4096";
            return false;
        }
        for (int i = 0; i < m_ctx.options.count; ++i) {
            SimDevice::Profile profile = SimDevice::defaultProfile(i);
            useBindIp(&profile, i);
            m_ctx.devices.push_back(std::make_unique<SimDevice>(i, profile));
        }
        return true;
    }
    std::string text;
    if (!readFile(m_ctx.options.devicesFile, &text)) {
        *error = "cannot read " + m_ctx.options.devicesFile;
        return false;
    }
    int n = 0;
    for (const auto& raw : lines(text)) {
        std::string line = raw.substr(0, raw.find('#'));
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        SimDevice::Profile profile;
        std::string e;
        if (!SimDevice::parseProfile(line, n, &profile, &e)) {
            *error = m_ctx.options.devicesFile + ": device " + std::to_string(n) + ": " + e;
            return false;
        }
        useBindIp(&profile, n);
        m_ctx.devices.push_back(std::make_unique<SimDevice>(n, profile));
        ++n;
    }
    if (n == 0) {
        *error = m_ctx.options.devicesFile + ": no devices";
        return false;
    }
    return true;
}

bool Simulator::start(std::string* error) {
    if (m_running) {
        return true;
    }
    m_ctx.stopping = false;
    if (!loadDevices(error)) {
        return false;
    }
    std::string e;
    if (!m_ctx.faults.replace(m_ctx.options.faults, &e)) {
        *error = e;
        return false;
    }
    if (m_ctx.options.upgradeDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/devsim-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) {
            *error = "cannot create an upgrade folder";
            return false;
        }
        m_ctx.options.upgradeDir = buf.data();
    } else {
        ::mkdir(m_ctx.options.upgradeDir.c_str(), 0700);
    }
    m_search = std::make_unique<SearchResponder>(m_ctx);
    m_service = std::make_unique<ServiceServer>(m_ctx);
    if (!m_service->start(error) || !m_search->start(error)) {
        m_ctx.stopping = true;
        m_search.reset();
        m_service.reset();
        return false;
    }
    m_running = true;
    if (!m_ctx.options.controlFile.empty()) {
        m_control = std::thread([this] { controlLoop(); });
    }
    if (!m_ctx.options.statusFile.empty()) {
        std::string tmp = m_ctx.options.statusFile + ".tmp";
        std::ofstream out(tmp);
        out << statusText();
        out.close();
        std::rename(tmp.c_str(), m_ctx.options.statusFile.c_str());
    }
    m_ctx.log(false, "%zu device(s) running; upgrades go to %s", m_ctx.devices.size(),
              m_ctx.options.upgradeDir.c_str());
    return true;
}

void Simulator::stop() {
    m_ctx.stopping = true;
    if (m_control.joinable()) {
        m_control.join();
    }
    if (m_search) {
        m_search->stop();
    }
    if (m_service) {
        m_service->stop();
    }
    m_search.reset();
    m_service.reset();
    m_running = false;
}

int Simulator::raiseAlarm(int device, uint32_t type, int channel) {
    if (!m_service || channel < 0 || channel >= 32) {
        return 0;
    }
    std::string mask(32, '\0');
    mask[static_cast<size_t>(channel)] = 1;
    return m_service->raiseAlarm(device, type, mask);
}

int Simulator::dropSessions(int device) {
    return m_service ? m_service->dropSessions(device) : 0;
}

bool Simulator::applyControl(const std::string& text, size_t* executed, std::string* error) {
    std::vector<std::string> faultSpecs = m_ctx.options.faults;
    struct Action {
        std::string verb;
        long a = 0, b = 0, c = 0;
    };
    std::vector<Action> actions;
    for (const auto& raw : lines(text)) {
        std::istringstream in(raw.substr(0, raw.find('#')));
        std::string verb;
        if (!(in >> verb)) {
            continue;
        }
        if (verb == "fault") {
            std::string profile;
            if (!(in >> profile)) {
                *error = "fault needs a profile";
                return false;
            }
            faultSpecs.push_back(profile);
        } else if (verb == "alarm" || verb == "disconnect") {
            Action act;
            act.verb = verb;
            std::string a, b, c;
            in >> a >> b >> c;
            act.a = std::strtol(a.c_str(), nullptr, 0);
            act.b = std::strtol(b.c_str(), nullptr, 0);
            act.c = std::strtol(c.c_str(), nullptr, 0);
            if (a.empty() || (verb == "alarm" && (b.empty() || c.empty()))) {
                *error = "bad line: " + raw;
                return false;
            }
            actions.push_back(act);
        } else {
            *error = "unknown control line: " + raw;
            return false;
        }
    }
    if (!m_ctx.faults.replace(faultSpecs, error)) {
        return false;
    }
    for (size_t i = *executed; i < actions.size(); ++i) {
        const Action& act = actions[i];
        if (act.verb == "alarm") {
            raiseAlarm(static_cast<int>(act.a), static_cast<uint32_t>(act.b),
                       static_cast<int>(act.c));
        } else {
            dropSessions(static_cast<int>(act.a));
        }
    }
    if (actions.size() > *executed) {
        *executed = actions.size();
    }
    return true;
}

void Simulator::controlLoop() {
    size_t executed = 0;
    std::string last;
    bool seen = false;
    while (!m_ctx.stopping) {
        std::string text;
        if (readFile(m_ctx.options.controlFile, &text) && (!seen || text != last)) {
            std::string e;
            if (!applyControl(text, &executed, &e)) {
                m_ctx.log(false, "control file: %s", e.c_str());
            }
            last = text;
            seen = true;
        }
        for (int i = 0; i < 10 && !m_ctx.stopping; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

std::string Simulator::statusText() {
    std::string out;
    for (auto& dev : m_ctx.devices) {
        std::lock_guard<std::mutex> lock(dev->mutex);
        char line[320];
        std::snprintf(
            line, sizeof line,
            "device %d id0=0x%04X id1=0x%04X port=%u ip=%s mac=%s uid=%s name=%s\n", dev->index,
            dev->id0, dev->id1, dev->port, getText(dev->payload.data(), kIp).c_str(),
            getText(dev->payload.data(), kMac).c_str(), getText(dev->payload.data(), kUuid).c_str(),
            getText(dev->payload.data(), kName).c_str());
        out += line;
    }
    out += "upgrades " + m_ctx.options.upgradeDir + "\nready\n";
    return out;
}

const char* usageText() {
    return "usage: devsim [options]\n"
           "  --devices FILE          device list, one device per line (key=value ...)\n"
           "  --count N               without --devices: N generated devices (default 1)\n"
           "  --bind-ip IP            address of the TCP service ports (default 0.0.0.0)\n"
           "  --port-base P           service port of device i is P+i (default 37777; 0 = any)\n"
           "  --iface NAME            pin UDP sends and group membership to this interface\n"
           "  --probe-port P          text probes (6000); --probe-reply-port P (6001)\n"
           "  --mcast-group IP        search group (230.1.1.1)\n"
           "  --mcast-port P          multicast search (50002); --mcast-reply-port P (50001)\n"
           "  --mcast2-port P         second multicast channel (40002); --mcast2-reply-port "
           "(40001)\n"
           "  --bcast-port P          broadcast search (50009); --bcast-reply-port P (50008)\n"
           "                          a port of 0 switches that listener off\n"
           "  --reply-to MODE         auto | unicast | IPv4 address (default auto)\n"
           "  --reply-spacing-us N    device i answers a search i*N us later (500)\n"
           "  --reboot-ms N           search channel silent after a reboot (3000)\n"
           "  --upgrade-step-ms N     spacing of upgrade progress reports (100)\n"
           "  --upgrade-dir DIR       where received firmware is stored (new temp folder)\n"
           "  --no-alarm-on-listen    no motion alarm right after StartListen\n"
           "  --main-clip WxH@FPS     main stream, playback and download clip (1280x720@25)\n"
           "  --sub-clip WxH@FPS      sub stream clip (704x576@25)\n"
           "  --fault FAULT           name[=value][@device], repeatable (see README)\n"
           "  --control FILE          re-read when changed: fault/alarm/disconnect lines\n"
           "  --status FILE           written when running: one line per device, then ready\n"
           "  --journal FILE          every SDK request received, one line each\n"
           "  --run-ms N              exit after N ms (default: until SIGINT/SIGTERM)\n"
           "  --verbose               log every answered request\n";
}

bool parseCommandLine(int argc, char** argv, SimOptions* o, bool* help, int* runMs,
                      std::string* error) {
    *help = false;
    *runMs = 0;
    auto port = [&](const std::string& v, uint16_t* out) {
        char* end = nullptr;
        unsigned long n = std::strtoul(v.c_str(), &end, 10);
        if (v.empty() || *end != 0 || n > 65535) {
            return false;
        }
        *out = static_cast<uint16_t>(n);
        return true;
    };
    auto number = [&](const std::string& v, int* out) {
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end != 0 || n < 0 || n > 100000000) {
            return false;
        }
        *out = static_cast<int>(n);
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            *help = true;
            return true;
        }
        if (a == "--verbose") {
            o->verbose = true;
            continue;
        }
        if (a == "--no-alarm-on-listen") {
            o->alarmOnListen = false;
            continue;
        }
        if (i + 1 >= argc) {
            *error = "missing value for " + a;
            return false;
        }
        std::string v = argv[++i];
        bool ok = true;
        if (a == "--devices") {
            o->devicesFile = v;
        } else if (a == "--count") {
            ok = number(v, &o->count);
        } else if (a == "--bind-ip") {
            o->bindIp = v;
        } else if (a == "--port-base") {
            ok = port(v, &o->portBase);
        } else if (a == "--iface") {
            o->iface = v;
        } else if (a == "--probe-port") {
            ok = port(v, &o->probePort);
        } else if (a == "--probe-reply-port") {
            ok = port(v, &o->probeReplyPort);
        } else if (a == "--mcast-group") {
            o->mcastGroup = v;
        } else if (a == "--mcast-port") {
            ok = port(v, &o->mcastPort);
        } else if (a == "--mcast-reply-port") {
            ok = port(v, &o->mcastReplyPort);
        } else if (a == "--mcast2-port") {
            ok = port(v, &o->mcast2Port);
        } else if (a == "--mcast2-reply-port") {
            ok = port(v, &o->mcast2ReplyPort);
        } else if (a == "--bcast-port") {
            ok = port(v, &o->bcastPort);
        } else if (a == "--bcast-reply-port") {
            ok = port(v, &o->bcastReplyPort);
        } else if (a == "--reply-to") {
            o->replyTo = v;
        } else if (a == "--reply-spacing-us") {
            ok = number(v, &o->replySpacingUs);
        } else if (a == "--reboot-ms") {
            ok = number(v, &o->rebootMs);
        } else if (a == "--upgrade-step-ms") {
            ok = number(v, &o->upgradeStepMs);
        } else if (a == "--main-clip") {
            ok = parseClipProfile(v, &o->mainClip);
        } else if (a == "--sub-clip") {
            ok = parseClipProfile(v, &o->subClip);
        } else if (a == "--upgrade-dir") {
            o->upgradeDir = v;
        } else if (a == "--fault") {
            o->faults.push_back(v);
        } else if (a == "--control") {
            o->controlFile = v;
        } else if (a == "--status") {
            o->statusFile = v;
        } else if (a == "--journal") {
            o->journalFile = v;
        } else if (a == "--run-ms") {
            ok = number(v, runMs);
        } else {
            *error = "unknown option " + a;
            return false;
        }
        if (!ok) {
            *error = "bad value for " + a + ": " + v;
            return false;
        }
    }
    if (o->replyTo != "auto" && o->replyTo != "unicast") {
        in_addr x{};
        if (::inet_pton(AF_INET, o->replyTo.c_str(), &x) != 1) {
            *error = "--reply-to needs auto, unicast or an IPv4 address";
            return false;
        }
    }
    FaultSet check;
    for (const auto& f : o->faults) {
        if (!check.add(f, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace devsim
