#pragma once

// The one way to log in this project: a macro per level that checks the level,
// builds the message only when it is on, and passes file and line.
//
//   ORLEX_LOG_INFO("listening on " << port);
//   ORLEX_LOG(level, "text " << value);     // level chosen at run time
//
// The message is a stream expression (operator<< chain). Never pass passwords,
// keys or tokens. Underneath are ORLEX::logEnable and ORLEX::logMsg.

#include <sstream>

#include "bedrock/CLog.h"

namespace ORLEX {

// Log levels, as Poco numbers them.
enum LogLevel : int {
    LOG_FATAL = 1,
    LOG_CRITICAL = 2,
    LOG_ERROR = 3,
    LOG_WARNING = 4,
    LOG_NOTICE = 5,
    LOG_INFORMATION = 6,
    LOG_DEBUG = 7,
    LOG_TRACE = 8,
};

}  // namespace ORLEX

#define ORLEX_LOG(level, message)                                              \
    do {                                                                       \
        const int orlexLogLevel_ = (level);                                    \
        if (::ORLEX::logEnable(orlexLogLevel_)) {                              \
            std::ostringstream orlexLogStream_;                                \
            orlexLogStream_ << message;                                        \
            ::ORLEX::logMsg(orlexLogStream_.str(), orlexLogLevel_, __FILE__,   \
                            __LINE__);                                         \
        }                                                                      \
    } while (0)

#define ORLEX_LOG_FATAL(message) ORLEX_LOG(::ORLEX::LOG_FATAL, message)
#define ORLEX_LOG_CRITICAL(message) ORLEX_LOG(::ORLEX::LOG_CRITICAL, message)
#define ORLEX_LOG_ERROR(message) ORLEX_LOG(::ORLEX::LOG_ERROR, message)
#define ORLEX_LOG_WARNING(message) ORLEX_LOG(::ORLEX::LOG_WARNING, message)
#define ORLEX_LOG_NOTICE(message) ORLEX_LOG(::ORLEX::LOG_NOTICE, message)
#define ORLEX_LOG_INFO(message) ORLEX_LOG(::ORLEX::LOG_INFORMATION, message)
#define ORLEX_LOG_DEBUG(message) ORLEX_LOG(::ORLEX::LOG_DEBUG, message)
#define ORLEX_LOG_TRACE(message) ORLEX_LOG(::ORLEX::LOG_TRACE, message)
