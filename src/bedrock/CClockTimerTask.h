#pragma once

// CClockTimerTask: a timer task whose work (execute) runs at most once a day,
// at the first tick at or after a set local clock time that is no more than
// `timeout` seconds late. The local date-time of each tick comes from a
// replaceable clock (the system's local time by default), so tests drive it
// with synthetic time. Ticked by one timer thread; no lock.

#include <functional>

#include <Poco/LocalDateTime.h>

#include "bedrock/BedrockExport.h"
#include "bedrock/CTimerTask.h"

namespace ORLEX {

class BEDROCK_API CClockTimerTask : public CTimerTask {
public:
    // Source of the local date-time of a tick.
    using LocalClock = std::function<Poco::LocalDateTime()>;
    // Time-out before setTimeout is called, in seconds.
    static constexpr int kDefaultTimeout = 60;

    CClockTimerTask();
    ~CClockTimerTask() override;

    // Sets the daily run time and returns the task to waiting for it.
    void setClockTime(int hour, int minute, int second);
    // Parses "H:M:S" with paserTimestr and stores the values as parsed (also
    // invalid ones, which never run); returns the task to waiting.
    void setClockTime(const char* text);
    void setTimeout(int seconds) { m_timeout = seconds; }
    int getTimeout() const { return m_timeout; }
    // Replaces the clock; an empty function restores the system's local time.
    void setClock(LocalClock clock);

    // Splits "H:M:S" (missing parts are 0) into the three values; 0 for a
    // valid time of day, -1 otherwise (logged as a warning at level 4). A null
    // text gives -1 and leaves the values alone.
    static int paserTimestr(const char* text, int& hour, int& minute, int& second);

    // The daily decision; runs execute(now) when the time has come. Does
    // nothing while disabled or while the clock time is not a valid time of
    // day.
    void onTimer(int64_t now) override;
    // The work of the day, given the tick's value unchanged; does nothing
    // here.
    virtual void execute(int64_t now);

private:
    int m_hour;
    int m_minute;
    int m_second;
    int m_lastDay;
    bool m_doneToday;
    int m_timeout;
    LocalClock m_clock;
};

}  // namespace ORLEX
