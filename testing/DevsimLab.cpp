#include "testing/DevsimLab.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/Files.h"

namespace orlextest {

std::string devsimWord(const std::string& line, const std::string& key) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word.rfind(key + "=", 0) == 0) {
            return word.substr(key.size() + 1);
        }
    }
    return {};
}

namespace {

std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

DevsimLab::DevsimLab(const NetnsLab& lab, int count, const std::vector<std::string>& extra,
                     const std::string& deviceWords) {
    m_tmp = std::make_unique<TempDir>("devsim-lab");
    m_dir = m_tmp->path();
    m_upgradeDir = m_dir + "/upgrades";
    std::error_code ec;
    std::filesystem::create_directories(m_upgradeDir, ec);
    std::string list = m_dir + "/devices.txt";
    {
        std::ofstream f(list);
        for (int i = 0; i < count; ++i) {
            f << "ip=" << NetnsLab::deviceAddr(0) << " port=" << 37000 + i << " " << deviceWords
              << "\n";
        }
    }
    m_ok = startSim(lab, list, extra, static_cast<size_t>(count));
}

DevsimLab::DevsimLab(const NetnsLab& lab, const std::vector<std::string>& deviceLines,
                     const std::vector<std::string>& extra,
                     const std::vector<std::vector<std::string>>& lineExtra) {
    m_tmp = std::make_unique<TempDir>("devsim-lab");
    m_dir = m_tmp->path();
    m_upgradeDir = m_dir + "/upgrades";
    std::error_code ec;
    std::filesystem::create_directories(m_upgradeDir, ec);
    m_ok = !deviceLines.empty();
    for (size_t i = 0; i < deviceLines.size() && m_ok; ++i) {
        std::string list = m_dir + "/devices-" + std::to_string(i) + ".txt";
        writeFile(list, deviceLines[i] + "\n");
        std::vector<std::string> args = {"--bind-ip", devsimWord(deviceLines[i], "ip")};
        args.insert(args.end(), extra.begin(), extra.end());
        if (i < lineExtra.size()) {
            args.insert(args.end(), lineExtra[i].begin(), lineExtra[i].end());
        }
        m_ok = startSim(lab, list, args, 1);
    }
}

bool DevsimLab::startSim(const NetnsLab& lab, const std::string& listFile,
                         const std::vector<std::string>& extra, size_t expected) {
    Sim sim;
    std::string tag = std::to_string(m_sims.size());
    sim.statusFile = m_dir + "/status-" + tag + ".txt";
    sim.journalFile = m_dir + "/journal-" + tag + ".txt";
    std::vector<std::string> args = {"--devices",     listFile,     "--iface",
                                     "eth0",          "--status",   sim.statusFile,
                                     "--upgrade-dir", m_upgradeDir, "--reply-spacing-us",
                                     "100",           "--journal",  sim.journalFile};
    args.insert(args.end(), extra.begin(), extra.end());
    sim.pid = lab.spawnInDevice(0, NetnsLab::buildProgram("devsim"), args);
    m_sims.push_back(sim);
    if (sim.pid <= 0) {
        return false;
    }
    // Status: "device N id0=0x... id1=0x... port=P ip=..." lines, then "ready".
    for (int tries = 0; tries < 500; ++tries) {
        std::string text = readText(sim.statusFile);
        if (text.find("ready\n") != std::string::npos) {
            std::istringstream lines(text);
            std::string line;
            size_t found = 0;
            while (std::getline(lines, line)) {
                unsigned id0, id1, port;
                char ip[32];
                int index;
                if (std::sscanf(line.c_str(), "device %d id0=0x%x id1=0x%x port=%u ip=%31s", &index,
                                &id0, &id1, &port, ip) != 5) {
                    continue;
                }
                m_devices.push_back({static_cast<uint16_t>(id0), static_cast<uint16_t>(id1),
                                     static_cast<uint16_t>(port), ip, devsimWord(line, "uid")});
                ++found;
            }
            return found == expected;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> DevsimLab::journalOf(size_t s) const {
    return s < m_sims.size() ? fileLines(m_sims[s].journalFile) : std::vector<std::string>();
}

std::vector<std::string> DevsimLab::journal() const {
    std::vector<std::string> lines;
    for (size_t s = 0; s < m_sims.size(); ++s) {
        std::vector<std::string> part = journalOf(s);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

std::vector<std::string> DevsimLab::newRequests() {
    std::vector<std::string> fresh;
    for (size_t s = 0; s < m_sims.size(); ++s) {
        std::vector<std::string> all = journalOf(s);
        size_t seen = std::min(m_sims[s].seen, all.size());
        fresh.insert(fresh.end(), all.begin() + static_cast<long>(seen), all.end());
        m_sims[s].seen = all.size();
    }
    return fresh;
}

void DevsimLab::stop(size_t s) {
    if (s < m_sims.size()) {
        NetnsLab::stopProcess(m_sims[s].pid);
        m_sims[s].pid = -1;
    }
}

DevsimLab::~DevsimLab() {
    for (const Sim& sim : m_sims) {
        NetnsLab::stopProcess(sim.pid);
    }
}

}  // namespace orlextest
