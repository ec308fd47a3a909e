#pragma once

// Helpers shared by the rpc-area tests: a capture of the root logger.

#include <gtest/gtest.h>

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <Poco/Mutex.h>

#include <string>
#include <vector>

#include "bedrock/CLog.h"

namespace rpctest {

// Collects the root logger's messages while it lives (level set to debug),
// then puts the previous channel and level back.
class LogCapture {
public:
    struct Line {
        int level;
        std::string text;
    };

    LogCapture() : m_channel(new Channel) {
        ORLEX::logEnable(1);  // creates the facade before we take the root over
        Poco::Logger& root = Poco::Logger::root();
        m_oldChannel = root.getChannel();
        m_oldLevel = root.getLevel();
        root.setChannel(m_channel);
        root.setLevel(Poco::Message::PRIO_DEBUG);
    }
    ~LogCapture() {
        Poco::Logger& root = Poco::Logger::root();
        root.setChannel(m_oldChannel);
        root.setLevel(m_oldLevel);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        Poco::FastMutex::ScopedLock lock(m_channel->mutex);
        return m_channel->lines;
    }
    bool contains(const std::string& text, int level) const {
        for (const Line& l : lines()) {
            if (l.text == text && l.level == level) {
                return true;
            }
        }
        return false;
    }
    void clear() {
        Poco::FastMutex::ScopedLock lock(m_channel->mutex);
        m_channel->lines.clear();
    }

private:
    struct Channel : public Poco::Channel {
        void log(const Poco::Message& msg) override {
            Poco::FastMutex::ScopedLock lock(mutex);
            lines.push_back({static_cast<int>(msg.getPriority()), msg.getText()});
        }
        mutable Poco::FastMutex mutex;
        std::vector<Line> lines;
    };

    Poco::AutoPtr<Channel> m_channel;
    Poco::Channel::Ptr m_oldChannel;
    int m_oldLevel;
};

}  // namespace rpctest
