#pragma once

// Shared helpers of the storage tests: the sqlite3 command-line tool as an
// independent reader, and a capture of the root logger.

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testing/Process.h"

namespace storage_test {

// Output of the sqlite3 tool for one statement (list mode, "|" separators).
inline std::string sqliteCli(const std::string& db, const std::string& sql) {
    return orlextest::run({"/usr/bin/sqlite3", "-batch", "-noheader", db, sql}).output;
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
