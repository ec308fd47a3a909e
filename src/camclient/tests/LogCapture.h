#pragma once

// Collects every log line of the process (root logger at level trace) while
// it lives, for checks on what the libraries write.

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <mutex>
#include <string>

class LogCapture {
public:
    LogCapture() : m_channel(new Sink) {
        Poco::Logger& root = Poco::Logger::root();
        m_oldLevel = root.getLevel();
        root.setChannel(m_channel);
        root.setLevel(Poco::Message::PRIO_TRACE);
    }
    ~LogCapture() {
        Poco::Logger& root = Poco::Logger::root();
        root.setChannel(nullptr);
        root.setLevel(m_oldLevel);
    }
    std::string text() const { return m_channel->text(); }

private:
    class Sink : public Poco::Channel {
    public:
        void log(const Poco::Message& msg) override {
            std::lock_guard<std::mutex> l(m_mutex);
            m_text += msg.getText();
            m_text += '\n';
        }
        std::string text() const {
            std::lock_guard<std::mutex> l(m_mutex);
            return m_text;
        }

    private:
        mutable std::mutex m_mutex;
        std::string m_text;
    };
    Poco::AutoPtr<Sink> m_channel;
    int m_oldLevel;
};
