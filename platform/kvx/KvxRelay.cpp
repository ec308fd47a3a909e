#include "platform/kvx/KvxRelay.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/kvx/KvxMpiMonTsp.h"

namespace kvx {

KvxRelay::~KvxRelay() {
    closeAll();
}

bool KvxRelay::resolve(const std::string& mappingFile, const std::string& uid, std::string* ip,
                       uint16_t* port) {
    if (mappingFile.empty() || uid.empty()) {
        return false;
    }
    std::ifstream in(mappingFile);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        std::string word;
        while (words >> word) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        std::string u, a, p;
        if (w[0] == "device") {
            // The simulator's status line: "device N ... uid=U ip=A port=P ...".
            for (const auto& x : w) {
                if (x.rfind("uid=", 0) == 0) {
                    u = x.substr(4);
                }
                if (x.rfind("ip=", 0) == 0) {
                    a = x.substr(3);
                }
                if (x.rfind("port=", 0) == 0) {
                    p = x.substr(5);
                }
            }
        } else if (w.size() >= 3) {
            u = w[0];
            a = w[1];
            p = w[2];
        }
        if (u != uid || a.empty() || p.empty()) {
            continue;
        }
        char* end = nullptr;
        unsigned long n = std::strtoul(p.c_str(), &end, 10);
        if (*end != 0 || n == 0 || n > 65535) {
            continue;
        }
        *ip = a;
        *port = static_cast<uint16_t>(n);
        return true;
    }
    return false;
}

int32_t KvxRelay::addPort(const std::string& mappingFile, const std::string& uid,
                          uint16_t* localPort, int timeoutMs) {
    std::string ip;
    uint16_t port = 0;
    if (!resolve(mappingFile, uid, &ip, &port)) {
        return KVX_ERR_UID;
    }
    auto fwd = std::make_unique<PortForward>(ip, port, timeoutMs > 0 ? timeoutMs : 2000);
    if (!fwd->start()) {
        return KVX_ERR_LISTEN;
    }
    *localPort = fwd->localPort();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ports[*localPort] = std::move(fwd);
    return KVX_OK;
}

int32_t KvxRelay::delPort(uint16_t localPort) {
    std::unique_ptr<PortForward> fwd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_ports.find(localPort);
        if (it == m_ports.end()) {
            return KVX_ERR_NO_MAPPING;
        }
        fwd = std::move(it->second);
        m_ports.erase(it);
    }
    fwd->stop();
    return KVX_OK;
}

void KvxRelay::closeAll() {
    std::map<uint16_t, std::unique_ptr<PortForward>> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        all.swap(m_ports);
    }
    for (auto& p : all) {
        p.second->stop();
    }
}

}  // namespace kvx
