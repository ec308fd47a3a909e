#include "wirecore/CConnectionManager.h"
#include "wirecore/CWirecoreManager.h"

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CConnectionUtil.h"
#include "wirecore/CTaskSchedule.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/CTCPServiceHandler.h"

#include <atomic>
#include <mutex>

namespace ORLEX {
namespace Net {

namespace {

using Table = ORLEX::Singleton<CConnectionManager>;

// Connections of a table removed by cleanup: the loops may still reach them
// until they stop, so a later table deletes them with its own.
struct Leftovers {
    std::mutex mutex;
    std::list<CTCPConnection*> list;  // @GuardedBy mutex
};
Leftovers& leftovers() {
    static Leftovers l;
    return l;
}

// Deletes the leftovers whose loops have let go of them. Queued by cleanup
// and run when wirecore_cleanup drains the task schedule, after every loop
// stopped; one a loop still holds (a connection on its own loop thread) is
// kept for a later table.
void deleteFinishedLeftovers(void*) {
    std::list<CTCPConnection*> doomed;
    {
        std::lock_guard<std::mutex> lock(leftovers().mutex);
        std::list<CTCPConnection*>& list = leftovers().list;
        for (auto it = list.begin(); it != list.end();) {
            CTCPServiceHandler* h = (*it)->handler();
            if (h == nullptr || h->isClosed()) {
                doomed.push_back(*it);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (CTCPConnection* c : doomed) {
        delete c;
    }
}

std::atomic<uint64_t> g_closedReceived{0};
std::atomic<uint64_t> g_closedSent{0};
}  // namespace

CConnectionManager* CConnectionManager::existing() {
    return Table::existing();
}

CConnectionManager* CConnectionManager::instance() {
    if (CConnectionManager* table = Table::existing()) {
        return table;
    }
    CWirecoreManager::armExitCleanup();  // its connections close before exit
    return Table::instance();
}

void CConnectionManager::cleanup() {
    leftovers();  // made by the first (empty) cleanup: it outlives the exit-time one
    CConnectionManager* table = Table::existing();
    if (table == nullptr) {
        return;
    }
    table->closeAll();
    // The destructor hands the connections to the leftovers.
    Table::close();
}

CConnectionManager::CConnectionManager() {
    // Left by an earlier table: deleted after the usual delay.
    std::lock_guard<std::mutex> lock(leftovers().mutex);
    m_pending.splice(m_pending.end(), leftovers().list);
}

CConnectionManager::~CConnectionManager() {
    bool any = false;
    {
        std::lock_guard<RecursiveSharedMutex> guard(m_mutex);
        Leftovers& l = leftovers();
        std::lock_guard<std::mutex> lock(l.mutex);
        for (auto& entry : m_connections) {
            l.list.push_back(entry.second);
        }
        l.list.splice(l.list.end(), m_pending);
        m_connections.clear();
        m_index.clear();
        any = !l.list.empty();
    }
    if (any) {
        // Not before the loops stop: the drain runs it then at the latest.
        CTaskSchedule::instance().schedule(DELETE_DELAY, &deleteFinishedLeftovers, nullptr);
    }
}

int CConnectionManager::add(CTCPConnection* connection) {
    std::lock_guard<RecursiveSharedMutex> guard(m_mutex);
    if (!m_index.emplace(connection->tcpHandle(), connection).second) {
        return -1;
    }
    m_connections.emplace(connection->tcpHandle(), connection);
    return 0;
}

CTCPConnection* CConnectionManager::find(uint64_t handle) {
    SharedLookupGuard guard(m_mutex);
    auto it = m_index.find(handle);
    return it == m_index.end() ? nullptr : it->second;
}

bool CConnectionManager::isConnected(uint64_t handle) {
    SharedLookupGuard guard(m_mutex);
    auto it = m_index.find(handle);
    return it != m_index.end() && it->second->state() == TCP_STATE_ESTABLISH;
}

void CConnectionManager::sweep(int64_t t) {
    const auto realNow = std::chrono::steady_clock::now();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        CTCPConnection* c = *it;
        // Never while a loop thread still runs in its socket handler, nor
        // before the loop grace has passed.
        CTCPServiceHandler* h = c->handler();
        if (t - c->closedTime() > DELETE_DELAY && (h == nullptr || h->isClosed()) &&
            realNow - c->sweptAt() >= m_loopGrace) {
            it = m_pending.erase(it);
            ORLEX_LOG_DEBUG("connection(handle:" << CConnectionUtil::connectionInfo(c)
                                                 << ") will be deleted");
            delete c;
        } else {
            ++it;
        }
    }
    std::lock_guard<RecursiveSharedMutex> guard(m_mutex);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        CTCPConnection* c = it->second;
        if (!c->isFinished()) {
            ++it;
            continue;
        }
        CTCPServiceHandler* h = c->handler();
        if (h != nullptr) {
            h->doClear();
        }
        c->setSweptAt(realNow);
        m_pending.push_back(c);
        g_closedReceived += c->receivedBytes();
        g_closedSent += c->sentBytes();
        m_index.erase(it->first);
        it = m_connections.erase(it);
        ORLEX_LOG_DEBUG("connection(handle:" << CConnectionUtil::connectionInfo(c) << ") removed");
    }
}

void CConnectionManager::onTimer(int64_t t) {
    sweep(t);
    std::lock_guard<RecursiveSharedMutex> guard(m_mutex);
    ACE_Time_Value now(static_cast<time_t>(t));
    // A check may close a connection, never remove it: the map stays intact.
    for (auto& entry : m_connections) {
        entry.second->onTimer(now);
    }
}

bool CConnectionManager::isPending(const CTCPConnection* connection) const {
    for (const CTCPConnection* c : m_pending) {
        if (c == connection) {
            return true;
        }
    }
    return false;
}

void CConnectionManager::getTotalBytes(uint64_t& received, uint64_t& sent) {
    received = 0;
    sent = 0;
    std::lock_guard<RecursiveSharedMutex> guard(m_mutex);
    for (auto& entry : m_connections) {
        received += entry.second->receivedBytes();
        sent += entry.second->sentBytes();
    }
}

void CConnectionManager::getClosedBytes(uint64_t& received, uint64_t& sent) {
    received = g_closedReceived.load();
    sent = g_closedSent.load();
}

void CConnectionManager::closeAll() {
    std::lock_guard<RecursiveSharedMutex> guard(m_mutex);
    for (auto& entry : m_connections) {
        entry.second->close();
    }
}

void CConnectionManager::listConnections(std::vector<CTCPConnection*>& out) {
    std::lock_guard<RecursiveSharedMutex> guard(m_mutex);
    for (auto& entry : m_connections) {
        out.push_back(entry.second);
    }
}

}  // namespace Net
}  // namespace ORLEX
