#pragma once

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"
#include "bedrock/CQueryHandler.h"
#include "bedrock/CSqlQueryResult.h"
#include "bedrock/CSqliteObj.h"

#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/Semaphore.h>
#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <atomic>
#include <list>
#include <ostream>

struct sqlite3;

namespace ORLEX {

// One queued query or statement of the database worker.
struct BEDROCK_API _DBTask {
    CData sql;
    SqlRowCallback callback = nullptr;
    void* context = nullptr;
    int result = -1;
    std::atomic<bool> cancelled{false};
    int id = -1;
    _DBTask* next = nullptr;
};

// Owns one database object and runs its work on the thread "SqliteDBConn".
// Queries run as soon as the worker wakes; statements are collected and run
// in one transaction per cycle (5 s), or earlier when fewer than 30 % of the
// task records are idle or setSignal is called. Callers queue from any
// thread; every callback and handler operation (but beforeQuery) runs on the
// worker thread, outside the queue mutex.
// Every queued item gets its answer: a query its end signal (columns = -1),
// also when cancelled or failed; a statement its callback with 0 or -1. stop
// runs what is still queued; the destructor fails what was never run.
class BEDROCK_API CSqliteConnectionThread : public Poco::Runnable {
public:
    // Opens the database on that file.
    explicit CSqliteConnectionThread(const char* file);
    // Uses an open connection without owning it.
    explicit CSqliteConnectionThread(sqlite3* handle);
    // Stops the worker when still running, answers what is still queued
    // (-1 / end signal) and frees every task record.
    ~CSqliteConnectionThread() override;

    CSqliteConnectionThread(const CSqliteConnectionThread&) = delete;
    CSqliteConnectionThread& operator=(const CSqliteConnectionThread&) = delete;

    // Queues a query: the callback gets every row, then (columns = -1, null
    // arrays) once. Returns the query number (from 1), or -1 when no task
    // record is free (logged at level 4).
    int Query(const CData& sql, SqlRowCallback callback, void* context);
    // The same with a handler (not owned); beforeQuery runs here first.
    int Query(const CData& sql, CQueryHandler* handler);
    // The same filling a list on the worker thread; an empty row ends the
    // result. Read the list only after that end row arrived.
    int Query(const CData& sql, std::list<CSqlQueryResult>& rows);
    // Marks a queued or running query cancelled: 0, or -1 when there is none.
    // A cancelled query yields no further rows but still its end signal.
    int cancelQuery(int number);

    // Queues a statement for the next batch: 0, or -1 when no task is free.
    // The callback gets (context, 0 or -1, null, null) after the batch.
    int Exec(const CData& sql);
    int Exec(const CData& sql, SqlRowCallback callback, void* context);

    // Starts the worker (0); a second call does nothing.
    int start();
    // Ends the worker after running what is queued; returns 0.
    int stop();
    bool IsStarted() const { return m_started; }
    // Runs the statements in the next pass, without waiting for the cycle.
    void setSignal();
    void setCycle(int seconds) { m_cycle = seconds; }
    // Sets the task maximum and the flush threshold (30 % of it); the idle
    // count becomes the new maximum minus the tasks in use.
    void setMaxCacheSize(int n);

    int getQueryCount();
    int getExecCount();
    unsigned getIdleCount();
    int getMaxCount();
    // Task records created so far.
    unsigned getAvaliableCount();

    // The worker's database object; statements run on it from another thread
    // must not overlap the worker's own work.
    CSqliteObj& getDBObj() { return m_db; }
    // Does nothing; returns false.
    bool setDBName(const char* name);
    // Status text (no final line end).
    void toStream(std::ostream& os);

    void run() override;

private:
    CSqliteConnectionThread();
    void init();
    _DBTask* takeTask();
    // An idle task holding the statement; nullptr (logged) when none is left.
    _DBTask* newTask(const CData& sql, SqlRowCallback callback, void* context);
    void releaseTasks(_DBTask* chain);
    void signalSemaphore();
    void runQueries();
    void runStatements();
    void failAll();
    static int rowAdapter(void* task, int columns, char** values, char** names);

    Poco::Thread m_thread;
    Poco::FastMutex m_mutex;
    Poco::Semaphore m_semaphore;
    std::atomic<int> m_cycle{5};
    _DBTask* m_execQueue = nullptr;
    _DBTask* m_queryQueue = nullptr;
    _DBTask* m_current = nullptr;
    std::list<_DBTask*> m_idle;
    CSqliteObj m_db;
    int m_maxTasks = 200;
    unsigned m_idleCount = 200;
    unsigned m_flushThreshold = 60;
    unsigned m_allocated = 0;
    std::atomic<bool> m_stop{false};
    Poco::Timestamp m_passStart;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_signal{false};
    int m_nextQuery = 1;
};

}  // namespace ORLEX
