#include "bedrock/CLog.h"

#include "bedrock/CCacheFileChannel.h"
#include "bedrock/CLogUDPChannel.h"
#include "bedrock/Config.h"
#include "bedrock/Singleton.h"

#include <unistd.h>

#include <iostream>

#include <Poco/AutoPtr.h>
#include <Poco/ConsoleChannel.h>
#include <Poco/Error.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FormattingChannel.h>
#include <Poco/PatternFormatter.h>
#include <Poco/SimpleFileChannel.h>
#include <Poco/SplitterChannel.h>

namespace ORLEX {

namespace {

const char* const kLevelNames[9] = {"",       "fatal",       "critical", "error", "warning",
                                    "notice", "information", "debug",    "trace"};

const char* const kDefaultPattern = "%H:%M:%S.%i [%D] %p - %t";

// Debug lines carry whole messages, secrets included, so a host that sets
// nothing logs from "information" up.
const char* const kDefaultLevel = "information";

Poco::Channel::Ptr makeConsoleChannel() {
    // Colours only where a terminal shows them (the console channels write to
    // std::clog).
    if (::isatty(STDERR_FILENO) != 0) {
        return new Poco::ColorConsoleChannel;
    }
    return new Poco::ConsoleChannel;
}

}  // namespace

bool CLog::m_bEnable = true;
bool CLog::m_brterrEnable = false;

bool logEnable(int level) {
    if (!CLog::m_bEnable) {
        return false;
    }
    return CLog::Instance().GetLevel() >= level;
}

void logMsg(const std::string& text, int level, const char* file, int line) {
    try {
        // Out-of-range levels are clamped so that they stay valid priorities.
        const int priority = level < 1 ? 1 : (level > 8 ? 8 : level);
        CLog::Instance().logMsg(text, static_cast<Poco::Message::Priority>(priority), file, line);
    } catch (const Poco::Exception& e) {
        std::cout << "!!!!!!!![LOG ERROR], exception:" << e.displayText();
        for (const Poco::Exception* n = e.nested(); n != nullptr; n = n->nested()) {
            std::cout << ", cause by: " << n->displayText();
        }
        std::cout << "\n";
    }
}

bool rterrEnable() {
    return CLog::m_brterrEnable;
}

CLog& CLog::Instance() {
    return *Singleton<CLog>::instance();
}

void CLog::CloseSingleton() {
    // Deleted outside the holder's lock: closing the channels may log again.
    Singleton<CLog>::close();
}

CLog::CLog() : m_logger(Poco::Logger::root()), m_name(m_logger.name()), m_cacheChannel(nullptr) {}

CLog::CLog(const CLog& other)
    : m_logger(other.m_logger), m_name(other.m_name), m_cacheChannel(other.m_cacheChannel) {}

CLog::~CLog() {
    Poco::Logger::shutdown();
}

int CLog::init() {
    m_brterrEnable = Config::getBool("logger.rterror", false);

    Poco::AutoPtr<Poco::SplitterChannel> splitter(new Poco::SplitterChannel);

    Poco::AutoPtr<Poco::PatternFormatter> shared(new Poco::PatternFormatter);
    shared->setProperty("pattern", Config::getString("logger.pattern", kDefaultPattern));
    shared->setProperty("times", Config::getString("logger.times", "local"));

    if (Config::getBool("logger.console.enable", true)) {
        Poco::AutoPtr<Poco::PatternFormatter> own(new Poco::PatternFormatter);
        own->setProperty("pattern", Config::getString("logger.console.pattern", kDefaultPattern));
        own->setProperty("times", "local");
        Poco::AutoPtr<Poco::FormattingChannel> console(
            new Poco::FormattingChannel(own, makeConsoleChannel()));
        splitter->addChannel(console);
    }

    CCacheFileChannel* cacheChannel = nullptr;
    if (Config::getBool("logger.file.enable", false)) {
        const std::string file = Config::getString("logger.file", "log/server.log");
        const std::string appDir = Config::getString("application.dir", "");
        const std::string dir = Config::getString("logger.file.dir", appDir);
        const std::string path = dir + file;
        const std::string limit = Config::getString("logger.file.limit", "500K");
        const bool simple = Config::getBool("logger.file.simple", false);
        try {
            Poco::File logFile(path);
            if (!logFile.exists()) {
                logFile.createFile();
            }
            logFile.setWriteable(true);
            Poco::Channel::Ptr channel;
            if (simple) {
                channel = new Poco::SimpleFileChannel(path);
            } else {
                cacheChannel = new CCacheFileChannel(path);
                channel = cacheChannel;
            }
            channel->setProperty("rotation", limit);
            Poco::AutoPtr<Poco::FormattingChannel> formatted(
                new Poco::FormattingChannel(shared, channel));
            splitter->addChannel(formatted);
        } catch (const Poco::Exception& e) {
            cacheChannel = nullptr;
            std::cout << "create log file error:" << e.code() << ":"
                      << Poco::Error::getMessage(e.code()) << " " << e.message();
        }
    } else {
        std::cout << "not write to file" << std::endl;
    }

    if (Config::getBool("logger.udp.enable", false)) {
        Poco::Channel::Ptr udp(new CLogUDPChannel);
        udp->open();
        Poco::AutoPtr<Poco::FormattingChannel> formatted(new Poco::FormattingChannel(shared, udp));
        splitter->addChannel(formatted);
    }

    m_logger.setChannel(splitter);
    m_cacheChannel = cacheChannel;
    m_logger.setLevel(Config::getString("logger.level", kDefaultLevel));
    return 0;
}

void CLog::logMsg(const std::string& text, Poco::Message::Priority level, const char* file,
                  int line) {
    Poco::Message msg(m_name, text, level, file, line);
    if (msg.getTid() == 0) {
        msg.setThread("main");
    }
    m_logger.log(msg);
}

void CLog::trace(const std::string& text, const char* file, int line) {
    m_logger.trace(text, file, line);
}

void CLog::debug(const std::string& text, const char* file, int line) {
    m_logger.debug(text, file, line);
}

void CLog::info(const std::string& text, const char* file, int line) {
    m_logger.information(text, file, line);
}

void CLog::warn(const std::string& text, const char* file, int line) {
    m_logger.warning(text, file, line);
}

void CLog::error(const std::string& text, const char* file, int line) {
    m_logger.error(text, file, line);
}

void CLog::fatal(const std::string& text, const char* file, int line) {
    m_logger.fatal(text, file, line);
}

int CLog::SetLevel(const std::string& name) {
    if (name == "warn") {
        m_logger.setLevel("warning");
    } else if (name == "info") {
        m_logger.setLevel("information");
    } else {
        m_logger.setLevel(name);
    }
    return 0;
}

int CLog::GetLevel() {
    return m_logger.getLevel();
}

std::string CLog::GetLevelString() {
    return GetLevelString(GetLevel());
}

std::string CLog::GetLevelString(int level) {
    return level >= 1 && level <= 8 ? kLevelNames[level] : "";
}

void CLog::flush() {
    if (m_cacheChannel != nullptr) {
        m_cacheChannel->flush();
    }
}

Poco::Logger& CLog::getLogger() {
    return m_logger;
}

}  // namespace ORLEX
