#include "bedrock/CSqliteConnectionThread.h"

#include "bedrock/Logging.h"

#include <Poco/Clock.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/LocalDateTime.h>

#include <sstream>
#include <string>

namespace ORLEX {

namespace {

// Puts t at the end of the queue starting at head (caller holds the mutex).
void appendTask(_DBTask*& head, _DBTask* t) {
    t->next = nullptr;
    _DBTask** tail = &head;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = t;
}

int countTasks(const _DBTask* head) {
    int n = 0;
    for (const _DBTask* t = head; t != nullptr; t = t->next) {
        ++n;
    }
    return n;
}

int handlerAdapter(void* context, int columns, char** values, char** names) {
    auto* handler = static_cast<CQueryHandler*>(context);
    if (columns == -1) {
        handler->endQuery();
        handler->notifyQueryFinish();
        return -1;
    }
    return handler->onRecord(columns, values, names);
}

int listAdapter(void* context, int columns, char** values, char** names) {
    auto* rows = static_cast<std::list<CSqlQueryResult>*>(context);
    CSqlQueryResult row;
    for (int i = 0; i < columns; ++i) {
        if (values[i] != nullptr) {
            row.AddNameValue(CData(names[i]), CData(values[i]));
        }
    }
    rows->push_back(row);
    return 0;
}

int64_t monotonicSeconds() {
    return Poco::Clock().raw() / Poco::Clock::resolution();
}

void logNoIdleTask() {
    ORLEX_LOG_WARNING("CSqliteConnectionThread no idle task");
}

}  // namespace

CSqliteConnectionThread::CSqliteConnectionThread()
    : m_thread("SqliteDBConn"), m_semaphore(0, 10000), m_db(CData("")) {
    init();
}

CSqliteConnectionThread::CSqliteConnectionThread(const char* file)
    : m_thread("SqliteDBConn"), m_semaphore(0, 10000), m_db(CData(file)) {
    init();
}

CSqliteConnectionThread::CSqliteConnectionThread(sqlite3* handle)
    : m_thread("SqliteDBConn"), m_semaphore(0, 10000), m_db(handle) {
    init();
}

void CSqliteConnectionThread::init() {
    setMaxCacheSize(200);
}

CSqliteConnectionThread::~CSqliteConnectionThread() {
    // A worker still running would outlive the object it works on.
    if (m_started) {
        stop();
    }
    failAll();
    Poco::FastMutex::ScopedLock lock(m_mutex);
    for (_DBTask* t : m_idle) {
        delete t;
    }
    m_idle.clear();
}

void CSqliteConnectionThread::setMaxCacheSize(int n) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_maxTasks = n;
    m_flushThreshold = static_cast<unsigned>(n * 0.3);
    // Keep "maximum minus tasks in use": a stale count would wrap below zero
    // once more tasks than the old maximum are in use.
    const long inUse = static_cast<long>(m_allocated) - static_cast<long>(m_idle.size());
    m_idleCount = n > inUse ? static_cast<unsigned>(n - inUse) : 0u;
}

_DBTask* CSqliteConnectionThread::takeTask() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    if (!m_idle.empty()) {
        _DBTask* t = m_idle.front();
        m_idle.pop_front();
        if (m_idleCount > 0) {
            --m_idleCount;
        }
        return t;
    }
    if (m_allocated < static_cast<unsigned>(m_maxTasks)) {
        ++m_allocated;
        if (m_idleCount > 0) {
            --m_idleCount;
        }
        return new _DBTask;
    }
    return nullptr;
}

// Mutex held by the caller.
void CSqliteConnectionThread::releaseTasks(_DBTask* chain) {
    while (chain != nullptr) {
        _DBTask* next = chain->next;
        if (chain == m_current) {
            m_current = nullptr;  // the status text never shows a pooled record
        }
        chain->sql.erase();
        chain->cancelled = false;
        chain->callback = nullptr;
        chain->context = nullptr;
        chain->next = nullptr;
        m_idle.push_back(chain);
        ++m_idleCount;
        chain = next;
    }
}

void CSqliteConnectionThread::signalSemaphore() {
    try {
        m_semaphore.set();
    } catch (const Poco::Exception&) {
        // At its maximum the worker is awake anyway.
    }
}

_DBTask* CSqliteConnectionThread::newTask(const CData& sql, SqlRowCallback callback,
                                          void* context) {
    _DBTask* t = takeTask();
    if (t == nullptr) {
        logNoIdleTask();
        return nullptr;
    }
    t->sql = sql;
    t->callback = callback;
    t->context = context;
    return t;
}

int CSqliteConnectionThread::Query(const CData& sql, SqlRowCallback callback, void* context) {
    _DBTask* t = newTask(sql, callback, context);
    if (t == nullptr) {
        return -1;
    }
    Poco::FastMutex::ScopedLock lock(m_mutex);
    t->id = m_nextQuery++;
    appendTask(m_queryQueue, t);
    signalSemaphore();
    return t->id;
}

int CSqliteConnectionThread::Query(const CData& sql, CQueryHandler* handler) {
    if (handler == nullptr) {
        return -1;
    }
    handler->beforeQuery();
    return Query(sql, handlerAdapter, handler);
}

int CSqliteConnectionThread::Query(const CData& sql, std::list<CSqlQueryResult>& rows) {
    return Query(sql, listAdapter, &rows);
}

int CSqliteConnectionThread::cancelQuery(int number) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    for (_DBTask* t = m_queryQueue; t != nullptr; t = t->next) {
        if (t->id == number) {
            t->cancelled = true;
            return 0;
        }
    }
    return -1;
}

int CSqliteConnectionThread::Exec(const CData& sql) {
    return Exec(sql, nullptr, nullptr);
}

int CSqliteConnectionThread::Exec(const CData& sql, SqlRowCallback callback, void* context) {
    _DBTask* t = newTask(sql, callback, context);
    if (t == nullptr) {
        return -1;
    }
    Poco::FastMutex::ScopedLock lock(m_mutex);
    appendTask(m_execQueue, t);
    if (m_idleCount < m_flushThreshold) {
        setSignal();
    }
    return 0;
}

int CSqliteConnectionThread::start() {
    if (!m_started) {
        m_stop = false;
        m_thread.start(*this);
        m_started = true;
    }
    return 0;
}

int CSqliteConnectionThread::stop() {
    m_stop = true;
    signalSemaphore();
    if (m_started) {
        m_thread.join();
    }
    m_started = false;
    return 0;
}

void CSqliteConnectionThread::setSignal() {
    m_signal = true;
    signalSemaphore();
}

int CSqliteConnectionThread::getQueryCount() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return countTasks(m_queryQueue);
}

int CSqliteConnectionThread::getExecCount() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return countTasks(m_execQueue);
}

unsigned CSqliteConnectionThread::getIdleCount() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_idleCount;
}

int CSqliteConnectionThread::getMaxCount() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_maxTasks;
}

unsigned CSqliteConnectionThread::getAvaliableCount() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_allocated;
}

bool CSqliteConnectionThread::setDBName(const char*) {
    return false;
}

int CSqliteConnectionThread::rowAdapter(void* context, int columns, char** values, char** names) {
    auto* t = static_cast<_DBTask*>(context);
    if (t->cancelled) {
        return -1;
    }
    if (t->callback != nullptr) {
        return t->callback(t->context, columns, values, names);
    }
    return 0;
}

void CSqliteConnectionThread::runQueries() {
    for (;;) {
        _DBTask* t = nullptr;
        {
            Poco::FastMutex::ScopedLock lock(m_mutex);
            t = m_queryQueue;
            m_current = t;
        }
        if (t == nullptr) {
            return;
        }
        if (!t->cancelled) {
            t->result = m_db.Query(t->sql, rowAdapter, t);
        } else {
            t->result = -1;
        }
        // The end signal also closes a cancelled or failed query, so that a
        // waiting handler is released.
        if (t->callback != nullptr) {
            t->callback(t->context, -1, nullptr, nullptr);
        }
        Poco::FastMutex::ScopedLock lock(m_mutex);
        m_queryQueue = t->next;
        t->next = nullptr;
        releaseTasks(t);
    }
}

void CSqliteConnectionThread::runStatements() {
    _DBTask* batch = nullptr;
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        batch = m_execQueue;
        m_execQueue = nullptr;
    }
    if (batch == nullptr) {
        return;
    }
    const bool inTransaction = (m_db.BeginTransaction() == 0);
    for (_DBTask* t = batch; t != nullptr; t = t->next) {
        {
            Poco::FastMutex::ScopedLock lock(m_mutex);
            m_current = t;
        }
        t->result = m_db.Exce(t->sql);  // a failure is logged with its statement
    }
    int commit = 0;
    // A statement of the batch may have ended the transaction itself; then
    // each statement's own result stands.
    if (inTransaction && m_db.IsInTransaction()) {
        commit = m_db.CommitTransaction();
        if (commit != 0) {
            // Nothing of the batch is kept: leave no transaction open behind.
            m_db.RollbackTransaction();
        }
    }
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        m_current = nullptr;
    }
    while (batch != nullptr) {
        _DBTask* t = batch;
        batch = t->next;
        if (t->callback != nullptr) {
            t->callback(t->context, commit != 0 ? -1 : t->result, nullptr, nullptr);
        }
        Poco::FastMutex::ScopedLock lock(m_mutex);
        t->next = nullptr;
        releaseTasks(t);
    }
}

void CSqliteConnectionThread::failAll() {
    _DBTask* queries = nullptr;
    _DBTask* statements = nullptr;
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        queries = m_queryQueue;
        statements = m_execQueue;
        m_queryQueue = nullptr;
        m_execQueue = nullptr;
    }
    for (_DBTask* t = queries; t != nullptr; t = t->next) {
        t->result = -1;
        if (t->callback != nullptr) {
            t->callback(t->context, -1, nullptr, nullptr);
        }
    }
    for (_DBTask* t = statements; t != nullptr; t = t->next) {
        t->result = -1;
        if (t->callback != nullptr) {
            t->callback(t->context, -1, nullptr, nullptr);
        }
    }
    Poco::FastMutex::ScopedLock lock(m_mutex);
    releaseTasks(queries);
    releaseTasks(statements);
}

void CSqliteConnectionThread::run() {
    int64_t lastBatch = monotonicSeconds();
    for (;;) {
        m_semaphore.tryWait(static_cast<long>(m_cycle) * 1000);
        if (m_stop) {
            break;
        }
        {
            Poco::FastMutex::ScopedLock lock(m_mutex);
            m_passStart.update();
        }
        runQueries();
        if (m_signal || monotonicSeconds() - lastBatch >= m_cycle) {
            lastBatch = monotonicSeconds();
            m_signal = false;
            runStatements();
        }
    }
    // Nothing queued is dropped: a last pass runs it.
    runQueries();
    runStatements();
}

void CSqliteConnectionThread::toStream(std::ostream& os) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    int queries = 0;
    for (_DBTask* t = m_queryQueue; t != nullptr; t = t->next) {
        ++queries;
    }
    int statements = 0;
    for (_DBTask* t = m_execQueue; t != nullptr; t = t->next) {
        ++statements;
    }
    std::ostringstream s;
    s << "sqlite connection thread information: \n"
      << "db file name : " << m_db.GetDBName() << "\nwait time out : " << m_cycle
      << "\nquery handle : " << m_nextQuery << "\nmax task count : " << m_maxTasks
      << "\npending query count : " << queries << "\npending exec count : " << statements
      << "\navaliable count : " << m_allocated << "\nidle count : " << m_idleCount
      << "\nidle count : " << m_idleCount << "\ndb execute start time: "
      << Poco::DateTimeFormatter::format(Poco::LocalDateTime(m_passStart), "%Y-%m-%d %H:%M:%S")
      << "\ncurrent sql : ";
    if (m_current != nullptr) {
        s << m_current->sql;
    } else {
        s << "not sql";
    }
    os << s.str();
}

}  // namespace ORLEX
