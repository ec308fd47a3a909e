#pragma once

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

#include <Poco/Mutex.h>

#include <atomic>
#include <cstdint>
#include <ostream>

namespace ORLEX {

template <typename T>
class Singleton;

// One monitored thread. Beat and time-out are written by the owning thread
// and read by any reporter, hence atomic; id and name never change.
struct BEDROCK_API _ThreadInfo {
    int threadId = 0;              // operating-system thread id
    CData name;                    // name given with the first beat
    std::atomic<int> lastBeat{0};  // monotonic second of the last beat
    std::atomic<int> timeOut{0};   // seconds, from the last beat
};

// Process-wide heartbeat table of up to 30 threads. It only records and
// answers: no alarm, no restart, records are never removed.
// Any thread may beat at any time; only adding a record takes the lock.
class BEDROCK_API CThreadMonitor {
public:
    static const int MAX_THREADS = 30;

    // The single monitor, created on first use.
    static CThreadMonitor& Instance();

    // Records a beat of the calling thread at the current monotonic second.
    // A null name takes the Poco thread's name, or "no name".
    static void onHeardBeat(const char* name, int timeoutSeconds);
    // Same with an explicit monotonic second (tests drive synthetic time).
    static void onHeardBeat(const char* name, int timeoutSeconds, int64_t nowSeconds);

    // False when a monitored thread's last beat is time-out or more seconds old.
    static bool isAllLive();
    static bool isAllLive(int64_t nowSeconds);

    // Writes the table: header line, one line per record, total line.
    void toStream(std::ostream& os);
    void toStream(std::ostream& os, int64_t nowSeconds);

    // Seconds of the monotonic clock used for beats.
    static int64_t nowSeconds();

    virtual ~CThreadMonitor();

private:
    friend class Singleton<CThreadMonitor>;
    CThreadMonitor();
    CThreadMonitor(const CThreadMonitor&) = delete;
    CThreadMonitor& operator=(const CThreadMonitor&) = delete;

    _ThreadInfo* getThreadInfo(int tid);
    _ThreadInfo* createThreadInfo(const char* name, int tid);
    bool addThreadInfo(_ThreadInfo* info);

    Poco::FastMutex m_lock;
    std::atomic<_ThreadInfo*> m_slots[MAX_THREADS];
};

}  // namespace ORLEX
