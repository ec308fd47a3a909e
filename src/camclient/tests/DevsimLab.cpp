#include "DevsimLab.h"

#include "testing/Files.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

DevsimLab::DevsimLab(const NetnsLab& lab, int count, const std::vector<std::string>& extra,
                     const std::string& deviceWords) {
    m_tmp = std::make_unique<orlextest::TempDir>("camc-devsim");
    m_dir = m_tmp->path();
    m_upgradeDir = m_dir + "/upgrades";
    std::string list = m_dir + "/devices.txt";
    std::string status = m_dir + "/status.txt";
    m_statusFile = status;
    m_journalFile = m_dir + "/journal.txt";
    {
        std::ofstream f(list);
        for (int i = 0; i < count; ++i) {
            f << "ip=" << NetnsLab::deviceAddr(0) << " port=" << 37000 + i << " " << deviceWords
              << "\n";
        }
    }
    std::vector<std::string> args = {"--devices",          list,   "--iface",       "eth0",
                                     "--status",           status, "--upgrade-dir", m_upgradeDir,
                                     "--reply-spacing-us", "100",  "--journal",     m_journalFile};
    args.insert(args.end(), extra.begin(), extra.end());
    std::error_code ec;
    std::filesystem::create_directories(m_upgradeDir, ec);
    m_pid = lab.spawnInDevice(0, NetnsLab::buildProgram("devsim"), args);
    if (m_pid <= 0) {
        return;
    }
    // Status: "device N id0=0x... id1=0x... port=P ip=..." lines, then "ready".
    for (int tries = 0; tries < 500; ++tries) {
        std::string text = orlextest::readText(status);
        if (text.find("ready\n") != std::string::npos) {
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                unsigned id0, id1, port;
                char ip[32];
                int index;
                if (std::sscanf(line.c_str(), "device %d id0=0x%x id1=0x%x port=%u ip=%31s", &index,
                                &id0, &id1, &port, ip) != 5) {
                    continue;
                }
                std::string uid;
                auto at = line.find(" uid=");
                if (at != std::string::npos) {
                    uid = line.substr(at + 5, line.find(' ', at + 5) - (at + 5));
                }
                m_devices.push_back({static_cast<uint16_t>(id0), static_cast<uint16_t>(id1),
                                     static_cast<uint16_t>(port), ip, uid});
            }
            m_ok = static_cast<int>(m_devices.size()) == count;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<std::string> DevsimLab::journal() const {
    std::vector<std::string> lines;
    std::ifstream in(m_journalFile);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> DevsimLab::newRequests() {
    std::vector<std::string> all = journal();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(m_seen, all.size())),
                                   all.end());
    m_seen = all.size();
    return fresh;
}

DevsimLab::~DevsimLab() {
    NetnsLab::stopProcess(m_pid);
}
