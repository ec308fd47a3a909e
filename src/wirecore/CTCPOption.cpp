#include "wirecore/CTCPOption.h"

#include <atomic>
#include <string>

namespace ORLEX {
namespace Net {

namespace {
std::atomic<bool> g_useProactor{false};
}

CTCPOption::CTCPOption() = default;

CTCPOption::CTCPOption(const CTCPOption& other) {
    *this = other;
}

CTCPOption& CTCPOption::operator=(const CTCPOption& other) {
    if (this == &other) {
        return *this;
    }
    m_autoReconnect = other.m_autoReconnect;
    m_reconnectType = other.m_reconnectType;
    m_reconnectInterval = other.m_reconnectInterval;
    m_maxReconnectInterval = other.m_maxReconnectInterval;
    m_checkHeartBeat = other.m_checkHeartBeat;
    m_autoHeartbeatSend = other.m_autoHeartbeatSend;
    m_heartbeatSendPeriod = other.m_heartbeatSendPeriod;
    m_heartbeatTimeout = other.m_heartbeatTimeout;
    m_heartbeatData = other.m_heartbeatData;
    m_sockRecvBuffer = other.m_sockRecvBuffer;
    m_sockSendBuffer = other.m_sockSendBuffer;
    m_sendQueueSize = other.m_sendQueueSize;
    m_maxMsgSize = other.m_maxMsgSize;
    m_msgBufIncremental = other.m_msgBufIncremental;
    if (other.m_options == nullptr) {
        delete m_options;
        m_options = nullptr;
    } else if (m_options == nullptr) {
        m_options = new NamedOptions(*other.m_options);
    } else {
        *m_options = *other.m_options;
    }
    return *this;
}

CTCPOption::~CTCPOption() {
    delete m_options;
}

void CTCPOption::setOption(const CData& name, const CData& value) {
    if (m_options == nullptr) {
        m_options = new NamedOptions();
    }
    for (auto& pair : *m_options) {
        if (pair.first.length() == name.length() &&
            std::char_traits<char>::compare(pair.first.c_str(), name.c_str(),
                                            static_cast<size_t>(name.length())) == 0) {
            pair.second = value;
            return;
        }
    }
    m_options->emplace_back(name, value);
}

void CTCPOption::setOption(const CData& name, int value) {
    setOption(name, CData(std::to_string(value)));
}

void CTCPOption::setOption(const CData& name, bool value) {
    setOption(name, CData(value ? "true" : "false"));
}

void CTCPOption::setOption(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) {
        return;
    }
    setOption(CData(name), CData(value));
}

CData CTCPOption::getOption(const CData& name) const {
    if (m_options != nullptr) {
        for (const auto& pair : *m_options) {
            if (pair.first.length() == name.length() &&
                std::char_traits<char>::compare(pair.first.c_str(), name.c_str(),
                                                static_cast<size_t>(name.length())) == 0) {
                return pair.second;
            }
        }
    }
    return CData("");
}

int CTCPOption::getIntOption(const CData& name) const {
    return getOption(name).convertInt();
}

bool CTCPOption::getBoolOption(const CData& name) const {
    return std::string(getOption(name).c_str()) == "true";
}

int CTCPOption::getOptionSize() const {
    return m_options == nullptr ? 0 : static_cast<int>(m_options->size());
}

void CTCPOption::getOptionNames(std::vector<CData>& names) const {
    if (m_options != nullptr) {
        for (const auto& pair : *m_options) {
            names.push_back(pair.first);
        }
    }
}

bool CTCPOption::useProactor() {
    return g_useProactor.load();
}

void CTCPOption::setUserProactor(bool on) {
    g_useProactor.store(on);
}

}  // namespace Net
}  // namespace ORLEX
