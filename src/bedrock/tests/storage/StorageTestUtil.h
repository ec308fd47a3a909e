#pragma once

// Shared helpers of the storage tests: a temporary folder removed at the end
// and the sqlite3 command-line tool as an independent reader.

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/File.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <mutex>
#include <string>
#include <vector>

namespace storage_test {

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/bedrock-storage-XXXXXX";
        if (::mkdtemp(&tmpl[0]) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = tmpl;
    }
    ~TempDir() {
        try {
            Poco::File(m_path).remove(true);
        } catch (...) {
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

inline void writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Output of the sqlite3 tool for one statement (list mode, "|" separators).
inline std::string sqliteCli(const std::string& db, const std::string& sql) {
    const std::string cmd = "/usr/bin/sqlite3 -batch -noheader '" + db + "' \"" + sql + "\" 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return "<popen failed>";
    }
    std::string out;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
        out.append(buf, n);
    }
    ::pclose(p);
    return out;
}

// Collects the lines logged through the root logger while it lives.
class LogCapture {
public:
    LogCapture() : m_channel(new Channel) {
        Poco::Logger::root().setChannel(m_channel);
        m_savedLevel = Poco::Logger::root().getLevel();
        Poco::Logger::root().setLevel(Poco::Message::PRIO_TRACE);
    }
    ~LogCapture() {
        Poco::Logger::root().setChannel(nullptr);
        Poco::Logger::root().setLevel(m_savedLevel);
    }
    // True when a line at that level contains the text.
    bool contains(const std::string& text, int level) const {
        std::lock_guard<std::mutex> lock(m_channel->mutex);
        for (const auto& m : m_channel->lines) {
            if (m.second == level && m.first.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    struct Channel : Poco::Channel {
        void log(const Poco::Message& msg) override {
            std::lock_guard<std::mutex> lock(mutex);
            lines.emplace_back(msg.getText(), static_cast<int>(msg.getPriority()));
        }
        mutable std::mutex mutex;
        std::vector<std::pair<std::string, int>> lines;
    };
    Poco::AutoPtr<Channel> m_channel;
    int m_savedLevel = 0;
};

}  // namespace storage_test
