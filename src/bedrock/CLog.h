#pragma once

// The logging facade of all libraries. Callers log through the macros of
// bedrock/Logging.h, which ask logEnable(level) and build the text only when
// it answers true, then call logMsg:
//
//   ORLEX_LOG_INFO("listening on " << port);
//
// Levels: 1 fatal, 2 critical, 3 error, 4 warning, 5 notice, 6 information,
// 7 debug, 8 trace. Any thread may log; the outputs serialise themselves.

#include <atomic>
#include <string>

#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <Poco/Mutex.h>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// True when logging is switched on and the root logger's level admits `level`.
// Creates the CLog singleton on first use.
BEDROCK_API bool logEnable(int level);
// Writes one log line. Exceptions of Poco's family are caught and reported on
// standard output; it never throws them.
BEDROCK_API void logMsg(const std::string& text, int level, const char* file, int line);
// The "logger.rterror" setting read by CLog::init (false before).
BEDROCK_API bool rterrEnable();

class CCacheFileChannel;
template <typename T>
class Singleton;

// Process-wide singleton over Poco's root logger.
class BEDROCK_API CLog {
public:
    // The singleton, created on first call (thread-safe).
    static CLog& Instance();
    // Deletes the singleton (Poco's loggers and channels with it). Must not
    // race with logging.
    static void CloseSingleton();

    CLog(const CLog& other);
    ~CLog();

    // Builds the outputs from the "logger." settings of the hosting program's
    // configuration and attaches them to the root logger; returns 0. Called
    // once by the hosting program at start-up. Throws Poco::InvalidArgument
    // for an unknown "logger.level" and when the UDP output cannot open.
    int init();

    // Logs text at level; a calling thread that Poco did not create is named
    // "main" in the message.
    void logMsg(const std::string& text, Poco::Message::Priority level, const char* file, int line);
    void trace(const std::string& text, const char* file, int line);
    void debug(const std::string& text, const char* file, int line);
    void info(const std::string& text, const char* file, int line);
    void warn(const std::string& text, const char* file, int line);
    void error(const std::string& text, const char* file, int line);
    void fatal(const std::string& text, const char* file, int line);

    // Sets the root level by name ("warn" and "info" are accepted as short
    // forms); returns 0; throws Poco::InvalidArgumentException for unknown
    // names.
    int SetLevel(const std::string& name);
    // The root logger's level number (1..8).
    int GetLevel();
    // Name of the current level.
    std::string GetLevelString();
    // Name of level 1..8, "" for any other number.
    static std::string GetLevelString(int level);

    // Writes the cached log file text out now; nothing when there is none.
    void flush();
    Poco::Logger& getLogger();

    // Master switch of all logging (tested by logEnable).
    static bool m_bEnable;
    // Value of "logger.rterror".
    static bool m_brterrEnable;

private:
    friend class Singleton<CLog>;
    CLog();

    Poco::Logger& m_logger;
    std::string m_name;
    // The cached file channel of the current chain; owned by the chain.
    CCacheFileChannel* m_cacheChannel;
};

}  // namespace ORLEX
