#include "bedrock/CClockTimerTask.h"

#include <Poco/Timespan.h>

#include <string>

#include "bedrock/CData.h"
#include "bedrock/Logging.h"

namespace ORLEX {

namespace {

Poco::LocalDateTime systemLocalTime() {
    return Poco::LocalDateTime();
}

}  // namespace

CClockTimerTask::CClockTimerTask()
    : m_hour(-1),
      m_minute(-1),
      m_second(-1),
      m_lastDay(-1),
      m_doneToday(false),
      m_timeout(kDefaultTimeout),
      m_clock(systemLocalTime) {}

CClockTimerTask::~CClockTimerTask() = default;

void CClockTimerTask::setClockTime(int hour, int minute, int second) {
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    m_doneToday = false;
}

void CClockTimerTask::setClockTime(const char* text) {
    int hour = -1;
    int minute = -1;
    int second = -1;
    paserTimestr(text, hour, minute, second);
    setClockTime(hour, minute, second);
}

void CClockTimerTask::setClock(LocalClock clock) {
    m_clock = clock ? std::move(clock) : LocalClock(systemLocalTime);
}

int CClockTimerTask::paserTimestr(const char* text, int& hour, int& minute, int& second) {
    if (text == nullptr) {
        return -1;
    }
    std::string parts[3];
    int part = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ':' && part < 2) {
            ++part;
        } else {
            parts[part] += *p;
        }
    }
    hour = CData(parts[0]).convertInt();
    minute = CData(parts[1]).convertInt();
    second = CData(parts[2]).convertInt();
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        ORLEX_LOG_WARNING("invalid snap time,hour:" << hour << " minute:" << minute
                                                    << " second:" << second);
        return -1;
    }
    return 0;
}

void CClockTimerTask::onTimer(int64_t now) {
    if (!isEnable()) {
        return;
    }
    const Poco::LocalDateTime local = m_clock();
    if (m_lastDay == -1 || m_lastDay != local.day()) {
        m_doneToday = false;
        m_lastDay = local.day();
    }
    if (m_doneToday) {
        return;
    }
    if (m_hour < 0 || m_hour > 23 || m_minute < 0 || m_minute > 59 || m_second < 0 ||
        m_second > 59) {
        return;  // no valid time of day to wait for
    }
    const Poco::LocalDateTime target(local.year(), local.month(), local.day(), m_hour, m_minute,
                                     m_second);
    if (local < target) {
        return;
    }
    const Poco::Timespan late = local - target;
    // Marked done before the work runs, so work that throws is not retried
    // at every tick.
    m_doneToday = true;
    if (late.totalSeconds() <= m_timeout) {
        execute(now);
    }
}

void CClockTimerTask::execute(int64_t /*now*/) {}

}  // namespace ORLEX
