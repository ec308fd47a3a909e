#include "tools/devsim/Simulator.h"

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/tessera/TesseraTypes.h"
#include "tools/devsim/AnalysisModule.h"
#include "tools/devsim/MusicReceiver.h"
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

bool Simulator::loadSeeds(const std::string& path, SeedBook* book, std::string* error) {
    std::string text;
    if (!readFile(path, &text)) {
        *error = "cannot read " + path;
        return false;
    }
    int n = 0;
    for (const auto& raw : lines(text)) {
        ++n;
        std::string line = raw.substr(0, raw.find('#'));
        std::string e;
        if (!book->addLine(line, &e)) {
            *error = path + ":" + std::to_string(n) + ": " + e;
            return false;
        }
    }
    return true;
}

bool Simulator::loadDevices(std::string* error) {
    m_ctx.devices.clear();
    SeedBook book;
    if (!m_ctx.options.recordsFile.empty() && !loadSeeds(m_ctx.options.recordsFile, &book, error)) {
        return false;
    }
    std::vector<SimDevice::Profile> profiles;
    if (m_ctx.options.devicesFile.empty()) {
        if (m_ctx.options.count < 1 || m_ctx.options.count > 4096) {
            *error = "device count must be 1..4096";
            return false;
        }
        for (int i = 0; i < m_ctx.options.count; ++i) {
            profiles.push_back(SimDevice::defaultProfile(i));
        }
    } else {
        std::string text;
        if (!readFile(m_ctx.options.devicesFile, &text)) {
            *error = "cannot read " + m_ctx.options.devicesFile;
            return false;
        }
        int n = 0;
        int lineNo = 0;
        for (const auto& raw : lines(text)) {
            ++lineNo;
            std::string line = raw.substr(0, raw.find('#'));
            if (line.find_first_not_of(" \t") == std::string::npos) {
                continue;
            }
            std::string e;
            if (SeedBook::isSeedLine(line)) {
                // Record and profile lines may stand anywhere in the list.
                if (!book.addLine(line, &e)) {
                    *error = m_ctx.options.devicesFile + ":" + std::to_string(lineNo) + ": " + e;
                    return false;
                }
                continue;
            }
            SimDevice::Profile profile;
            if (!SimDevice::parseProfile(line, n, &profile, &e)) {
                *error = m_ctx.options.devicesFile + ": device " + std::to_string(n) + ": " + e;
                return false;
            }
            profiles.push_back(profile);
            ++n;
        }
        if (n == 0) {
            *error = m_ctx.options.devicesFile + ": no devices";
            return false;
        }
    }
    for (size_t i = 0; i < profiles.size(); ++i) {
        SimDevice::Profile& profile = profiles[i];
        for (const auto& name : profile.profiles) {
            if (!book.hasProfile(name)) {
                *error = "device " + std::to_string(i) + ": no profile " + name;
                return false;
            }
        }
        useBindIp(&profile, static_cast<int>(i));
        auto dev = std::make_unique<SimDevice>(static_cast<int>(i), profile);
        dev->seeds = book.seedsFor(profile.profiles);
        dev->abilitiesListed = book.abilitiesFor(profile.profiles, &dev->abilities);
        dev->seedRecords();
        m_ctx.devices.push_back(std::move(dev));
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
    m_ctx.goOffline = [this](int device, int ms) { goOffline(device, ms); };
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
    if (!startAnalysisModules(error) || !startMusicReceivers(error)) {
        stop();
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

bool Simulator::startAnalysisModules(std::string* error) {
    const SimOptions& o = m_ctx.options;
    for (int i = 0; i < o.analysisModules; ++i) {
        AnalysisModuleOptions m;
        m.bindIp = o.bindIp;
        m.ip = o.bindIp == "0.0.0.0" ? "127.0.0.1" : o.bindIp;
        m.commandPort = o.analysisPort == 0 ? 0 : static_cast<uint16_t>(o.analysisPort + i);
        m.searchPort = o.analysisSearchPort;
        m.fragmentData = static_cast<size_t>(o.analysisFragment);
        m.mac[5] = static_cast<uint8_t>(i + 1);
        auto module = std::make_unique<AnalysisModule>(m);
        if (!module->start(error)) {
            return false;
        }
        m_ctx.log(false, "analysis module %d on %s port %u", i, m.ip.c_str(),
                  static_cast<unsigned>(module->commandPort()));
        m_modules.push_back(std::move(module));
    }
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
    m_modules.clear();
    m_music.clear();
    m_running = false;
}

bool Simulator::startMusicReceivers(std::string* error) {
    const SimOptions& o = m_ctx.options;
    if (o.musicPort == 0) {
        return true;
    }
    std::vector<std::string> addresses = {o.bindIp};
    if (o.bindIp != "0.0.0.0") {
        addresses.insert(addresses.end(), o.musicAddrs.begin(), o.musicAddrs.end());
    }
    for (size_t i = 0; i < m_ctx.devices.size(); ++i) {
        auto receiver = std::make_unique<MusicReceiver>(m_ctx, *m_ctx.devices[i], addresses,
                                                        static_cast<uint16_t>(o.musicPort + i));
        if (!receiver->start(error)) {
            return false;
        }
        m_music.push_back(std::move(receiver));
    }
    return true;
}

int Simulator::raiseAlarm(int device, uint32_t type, int channel) {
    if (channel < 0 || channel >= 32) {
        return 0;
    }
    return raiseAlarmMask(device, type, 1u << channel);
}

int Simulator::raiseAlarmMask(int device, uint32_t type, uint32_t mask) {
    if (!m_service) {
        return 0;
    }
    // One byte per channel or input; the disk-full alarm carries a single byte.
    std::string data;
    if (type == SDK_MSG_DISK_FULL) {
        data.assign(1, static_cast<char>(mask & 0xFF));
    } else {
        data.assign(32, '\0');
        for (int i = 0; i < 32; ++i) {
            data[static_cast<size_t>(i)] = (mask >> i) & 1u ? 1 : 0;
        }
    }
    return m_service->raiseAlarm(device, type, data);
}

int Simulator::raiseMalformed(int device, uint32_t type, size_t length) {
    if (!m_service) {
        return 0;
    }
    std::string data(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        data[i] = static_cast<char>(i % 3 == 0 ? 1 : 0xA5);
    }
    return m_service->raiseAlarm(device, type, data);
}

int Simulator::dropSessions(int device) {
    return m_service ? m_service->dropSessions(device) : 0;
}

void Simulator::goOffline(int device, int ms) {
    if (device < 0 || static_cast<size_t>(device) >= m_ctx.devices.size()) {
        return;
    }
    {
        SimDevice& dev = *m_ctx.devices[static_cast<size_t>(device)];
        std::lock_guard<std::mutex> lock(dev.mutex);
        dev.offlineUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    m_ctx.log(true, "device %d: offline for %d ms", device, ms);
    dropSessions(device);
}

int Simulator::sendAnalysis(int device, int channel, int32_t a, int32_t b, int32_t c) {
    return m_service ? m_service->sendAnalysis(device, channel, a, b, c) : 0;
}

bool Simulator::seedRecords(int device, const std::string& text, std::string* error) {
    if (device < 0 || static_cast<size_t>(device) >= m_ctx.devices.size()) {
        *error = "no device " + std::to_string(device);
        return false;
    }
    SimDevice& dev = *m_ctx.devices[static_cast<size_t>(device)];
    for (const auto& line : lines(text)) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        RecordSeed seed;
        if (!RecordSeed::parse(line, &seed, error)) {
            return false;
        }
        std::lock_guard<std::mutex> lock(dev.mutex);
        dev.store.setChannels(dev.channels);
        if (!seed.apply(dev.seedContext(), dev.store, error)) {
            return false;
        }
    }
    return true;
}

bool Simulator::applyControl(const std::string& text, size_t* executed, std::string* error) {
    std::vector<std::string> faultSpecs = m_ctx.options.faults;
    struct Action {
        std::string verb;
        std::vector<long> args;
        std::string seed;  // record lines: the words after the device
    };
    // Each action verb and the numbers it takes after its device.
    static const std::map<std::string, size_t> arity = {
        {"alarm", 2}, {"malformed", 2}, {"offline", 1}, {"analysis", 4}, {"disconnect", 0},
    };
    std::vector<Action> actions;
    for (const auto& raw : lines(text)) {
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream in(line);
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
            continue;
        }
        Action act;
        act.verb = verb;
        std::string device;
        if (!(in >> device)) {
            *error = "bad line: " + raw;
            return false;
        }
        char* end = nullptr;
        act.args.push_back(std::strtol(device.c_str(), &end, 0));
        if (*end != 0) {
            *error = "bad device: " + raw;
            return false;
        }
        if (verb == "record") {
            std::getline(in, act.seed);
            RecordSeed seed;
            if (!RecordSeed::parse(act.seed, &seed, error)) {
                *error = "bad line: " + raw + ": " + *error;
                return false;
            }
            actions.push_back(act);
            continue;
        }
        auto want = arity.find(verb);
        if (want == arity.end()) {
            *error = "unknown control line: " + raw;
            return false;
        }
        std::string word;
        while (in >> word) {
            act.args.push_back(std::strtol(word.c_str(), &end, 0));
            if (*end != 0) {
                *error = "bad number in: " + raw;
                return false;
            }
        }
        if (act.args.size() != want->second + 1) {
            *error = "bad line: " + raw;
            return false;
        }
        const long type = act.args.size() > 1 ? act.args[1] : 0;
        if ((verb == "alarm" && (type < 0x2101 || type > SDK_MSG_ALARM_LAST)) ||
            (verb == "malformed" && (act.args[2] < 0 || act.args[2] > 65536)) ||
            (verb == "offline" && (act.args[1] < 0 || act.args[1] > 3600000))) {
            *error = "bad value in: " + raw;
            return false;
        }
        actions.push_back(act);
    }
    if (!m_ctx.faults.replace(faultSpecs, error)) {
        return false;
    }
    for (size_t i = *executed; i < actions.size(); ++i) {
        const Action& act = actions[i];
        const int dev = static_cast<int>(act.args[0]);
        const auto& a = act.args;
        if (act.verb == "alarm") {
            raiseAlarmMask(dev, static_cast<uint32_t>(a[1]), static_cast<uint32_t>(a[2]));
        } else if (act.verb == "malformed") {
            raiseMalformed(dev, static_cast<uint32_t>(a[1]), static_cast<size_t>(a[2]));
        } else if (act.verb == "offline") {
            goOffline(dev, static_cast<int>(a[1]));
        } else if (act.verb == "analysis") {
            sendAnalysis(dev, static_cast<int>(a[1]), static_cast<int32_t>(a[2]),
                         static_cast<int32_t>(a[3]), static_cast<int32_t>(a[4]));
        } else if (act.verb == "record") {
            std::string e;
            if (!seedRecords(dev, act.seed, &e)) {
                m_ctx.log(false, "control file: %s", e.c_str());
            }
        } else {
            dropSessions(dev);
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
           "  --records FILE          record and profile lines seeding the devices' records\n"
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
           "  --control FILE          re-read when changed: fault, alarm, malformed, offline,\n"
           "                          analysis, record and disconnect lines (see README)\n"
           "  --status FILE           written when running: one line per device, then ready\n"
           "  --journal FILE          every SDK request received, one line each\n"
           "  --journal-bytes         configuration writes journalled with their bytes (data=HEX)\n"
           "  --run-ms N              exit after N ms (default: until SIGINT/SIGTERM)\n"
           "  --verbose               log every answered request\n"
           "  --music-port P          music receiver of device i on P+i (0: none, default)\n"
           "  --music-addr IP         a further address of the music receivers, repeatable\n";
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
        if (a == "--journal-bytes") {
            o->journalBytes = true;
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
        } else if (a == "--records") {
            o->recordsFile = v;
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
        } else if (a == "--restart-ms") {
            ok = number(v, &o->restartMs);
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
        } else if (a == "--analysis-modules") {
            ok = number(v, &o->analysisModules) && o->analysisModules <= 64;
        } else if (a == "--analysis-port") {
            ok = port(v, &o->analysisPort);
        } else if (a == "--analysis-search-port") {
            ok = port(v, &o->analysisSearchPort);
        } else if (a == "--analysis-fragment") {
            ok = number(v, &o->analysisFragment) && o->analysisFragment >= 64;
        } else if (a == "--music-port") {
            ok = port(v, &o->musicPort);
        } else if (a == "--music-addr") {
            in_addr x{};
            ok = ::inet_pton(AF_INET, v.c_str(), &x) == 1;
            o->musicAddrs.push_back(v);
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
