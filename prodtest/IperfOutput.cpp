#include "prodtest/IperfOutput.h"

#include <cstdlib>
#include <regex>

namespace QCHELPER {

namespace {

// "[  1] local 10.99.0.1 port 5001 connected with 10.99.0.10 port 34650"
const std::regex& ConnectionPattern() {
    static const std::regex pattern(
        R"(^\[\s*(\d{1,9})\]\s+local\s+\S+\s+port\s+\d+\s+connected\s+with\s+(\S+)\s+port\s+\d+)");
    return pattern;
}

// "[  1] ..." (a numbered connection; [ ID] and [SUM] are none)
const std::regex& IdPattern() {
    static const std::regex pattern(R"(^\[\s*(\d{1,9})\])");
    return pattern;
}

// "[  1] 0.0000-15.0094 sec" (older builds: "[  3]  0.0-15.0 sec")
const std::regex& IntervalPattern() {
    static const std::regex pattern(
        R"(^\[\s*(?:\d{1,9}|SUM)\]\s+(\d{1,9}(?:\.\d{1,9})?)\s*-\s*(\d{1,9}(?:\.\d{1,9})?)\s+sec\b)");
    return pattern;
}

// A dual-stack server names IPv4 peers as IPv4-mapped addresses.
std::string PlainAddress(std::string address) {
    const std::string mapped = "::ffff:";
    if (address.compare(0, mapped.size(), mapped) == 0) {
        address.erase(0, mapped.size());
    }
    return address;
}

}  // namespace

void CLineSplitter::Add(const char* data, std::size_t size, std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < size; ++i) {
        char c = data[i];
        if (c == '\n') {
            if (!m_partial.empty() && m_partial.back() == '\r') {
                m_partial.pop_back();
            }
            lines.push_back(std::move(m_partial));
            m_partial.clear();
            continue;
        }
        m_partial += c;
        if (m_partial.size() >= kMaxLine) {
            lines.push_back(std::move(m_partial));
            m_partial.clear();
        }
    }
}

bool CLineSplitter::Flush(std::string& line) {
    if (m_partial.empty()) {
        return false;
    }
    line = std::move(m_partial);
    m_partial.clear();
    return true;
}

CIperfConnections::CIperfConnections(std::string deviceAddress)
    : m_deviceAddress(std::move(deviceAddress)) {}

IperfLine CIperfConnections::Classify(const std::string& line) {
    std::smatch m;
    if (std::regex_search(line, m, ConnectionPattern())) {
        m_peers[std::strtol(m[1].str().c_str(), nullptr, 10)] = PlainAddress(m[2].str());
        return IperfLine::Connection;
    }
    if (!std::regex_search(line, m, IdPattern())) {
        return IperfLine::Other;
    }
    auto peer = m_peers.find(std::strtol(m[1].str().c_str(), nullptr, 10));
    if (peer != m_peers.end() && !m_deviceAddress.empty() && peer->second == m_deviceAddress) {
        return IperfLine::DeviceReport;
    }
    return IperfLine::ForeignReport;
}

bool IsFifteenSecondSummary(const std::string& line) {
    std::smatch m;
    if (!std::regex_search(line, m, IntervalPattern())) {
        return false;
    }
    return std::strtod(m[1].str().c_str(), nullptr) == 0.0 &&
           std::strtod(m[2].str().c_str(), nullptr) >= 15.0;
}

}  // namespace QCHELPER
