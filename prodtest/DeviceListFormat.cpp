#include "prodtest/DeviceListFormat.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bedrock/CodePage.h"
#include "prodtest/TextConvert.h"

namespace QCHELPER {

std::string FormatOnlineTime(uint32_t seconds) {
    if (seconds == 0) {
        return "0 min";
    }
    unsigned days = seconds / 86400;
    unsigned rest = seconds % 86400;
    char text[96];
    if (days != 0) {
        std::snprintf(text, sizeof text, "%u day, %uh,%um,%us", days, rest / 3600, rest % 3600 / 60,
                      rest % 60);
    } else {
        std::snprintf(text, sizeof text, "%uh,%um,%us", rest / 3600, rest % 3600 / 60, rest % 60);
    }
    return text;
}

uint32_t ParseOnlineTime(const std::string& text) {
    if (text.empty() || text.find("min") != std::string::npos) {
        return 0;
    }
    int days = 0, hours = 0, minutes = 0, seconds = 0;
    if (text.find("day") != std::string::npos) {
        std::sscanf(text.c_str(), "%d day, %dh,%dm,%ds", &days, &hours, &minutes, &seconds);
    } else {
        std::sscanf(text.c_str(), "%dh,%dm,%ds", &hours, &minutes, &seconds);
    }
    int64_t total = static_cast<int64_t>(days) * 86400 + static_cast<int64_t>(hours) * 3600 +
                    static_cast<int64_t>(minutes) * 60 + seconds;
    return static_cast<uint32_t>(total);
}

std::string FormatFreeMemory(uint32_t bytes) {
    return std::to_string(bytes / 1024) + " Kbyte";
}

int64_t LeadingNumber(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

uint32_t AddressSortKey(const std::string& text) {
    uint32_t key = 0;
    std::istringstream in(text);
    for (int i = 0; i < 4; ++i) {
        unsigned part = 0;
        std::string item;
        if (std::getline(in, item, '.')) {
            part = static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10)) & 0xFF;
        }
        key = key << 8 | part;
    }
    return key;
}

std::string MacDatLine(const QELSDK::QELDEVSEARCHINFOREQ& record) {
    auto field = [](const char* f, size_t width) {
        std::string bytes = FieldBytes(f, width);
        return Base64Encode(bytes.data(), bytes.size());
    };
    const QELSDK::QELDEVPAYLOAD& p = record.payload;
    return field(p.uuid, sizeof p.uuid) + "," + field(p.mac, sizeof p.mac) + "," +
           field(p.swVersion, sizeof p.swVersion) + "," + field(p.hwVersion, sizeof p.hwVersion) +
           "\r\n";
}

void CVersionDescriptions::Load(const std::string& path) {
    m_entries.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Parse(ORLEX::toUtf8Auto(text.str()));
}

void CVersionDescriptions::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        m_entries.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
}

std::string CVersionDescriptions::Describe(const std::string& softwareVersion) const {
    std::string description;
    for (const auto& [key, value] : m_entries) {
        if (softwareVersion.find(key) != std::string::npos) {
            description = value;
        }
    }
    return description;
}

}  // namespace QCHELPER
