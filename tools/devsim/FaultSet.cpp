#include "tools/devsim/FaultSet.h"

#include <algorithm>
#include <cstdlib>

namespace devsim {

const std::vector<std::string>& FaultSet::names() {
    static const std::vector<std::string> n = {
        "dup",
        "foreign",
        "type0",
        "wrong-type",
        "bad-length",
        "bad-magic",
        "late",
        "missing",
        "text-case",
        "upgrade-login-type",
        "upgrade-close",
        "upgrade-stall",
        "progress-stall",
        "progress-close",
        "progress-skip",
        "download-total0",
        "drop-frames",
        "corrupt-frame",
        "stall-stream",
        "fail-read",
        "fail-write",
        "fail-ability",
        "fail-state",
        "sdk-late",
        "fail-reset",
        "refuse-import",
        "sdk-upgrade-refuse",
        "sdk-upgrade-stall",
        "sdk-upgrade-fail",
        "bad-pixel-ms",
        "bad-pixel-hang",
        "fail-live",
        "fail-alarm-io",
        "music-refuse",
        "music-close-header1",
        "music-stall",
        "music-close-data",
    };
    return n;
}

bool FaultSet::parse(const std::string& text, std::string* name, Entry* e, std::string* error) {
    std::string s = text;
    auto at = s.find('@');
    if (at != std::string::npos) {
        char* end = nullptr;
        long d = std::strtol(s.c_str() + at + 1, &end, 10);
        if (at + 1 == s.size() || *end != 0 || d < 0) {
            *error = "bad device in fault: " + text;
            return false;
        }
        e->device = static_cast<int>(d);
        s = s.substr(0, at);
    }
    auto eq = s.find('=');
    if (eq != std::string::npos) {
        char* end = nullptr;
        long long v = std::strtoll(s.c_str() + eq + 1, &end, 10);
        if (eq + 1 == s.size() || *end != 0 || v < 0) {
            *error = "bad value in fault: " + text;
            return false;
        }
        e->value = v;
        s = s.substr(0, eq);
    }
    if (std::find(names().begin(), names().end(), s) == names().end()) {
        *error = "unknown fault: " + text;
        return false;
    }
    *name = s;
    return true;
}

bool FaultSet::add(const std::string& text, std::string* error) {
    std::string name;
    Entry e;
    if (!parse(text, &name, &e, error)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.emplace(name, e);
    return true;
}

bool FaultSet::replace(const std::vector<std::string>& texts, std::string* error) {
    std::multimap<std::string, Entry> next;
    for (const auto& text : texts) {
        std::string name;
        Entry e;
        if (!parse(text, &name, &e, error)) {
            return false;
        }
        next.emplace(name, e);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.swap(next);
    return true;
}

bool FaultSet::on(const std::string& name, int index, int64_t* value) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto range = m_faults.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.device < 0 || it->second.device == index) {
            if (value) {
                *value = it->second.value;
            }
            return true;
        }
    }
    if (value) {
        *value = 0;
    }
    return false;
}

bool FaultSet::onValue(const std::string& name, int index, int64_t value) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto range = m_faults.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        if ((it->second.device < 0 || it->second.device == index) && it->second.value == value) {
            return true;
        }
    }
    return false;
}

}  // namespace devsim
