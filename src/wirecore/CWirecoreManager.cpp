#include "wirecore/CWirecoreManager.h"

#include "bedrock/CLog.h"
#include "bedrock/CThreadMonitor.h"
#include "bedrock/Singleton.h"
#include "wirecore/CMTProactor.h"
#include "wirecore/CMTReactor.h"
#include "wirecore/CTaskSchedule.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace ORLEX {
namespace Net {

namespace {

struct ThreadTable {
    std::mutex mutex;
    std::vector<CWirecoreManager::ThreadInfo> records;
};

// The thread table outlives the manager: pools stop after the manager in
// wirecore_cleanup and must not make a new manager to leave the table.
ThreadTable& threadTable() {
    static ThreadTable table;
    return table;
}

using Instance = ORLEX::Singleton<CWirecoreManager>;

// The process that registered the exit handler: a forked child inherits the
// handler but none of the loop threads.
pid_t g_owningProcess = 0;

}  // namespace

CModuleParticipants& CModuleParticipants::global() {
    // Filled at library load, before the module runs.
    static CModuleParticipants table;
    return table;
}

int CModuleParticipants::add(ModuleSlot slot, const ModuleParticipant& p) {
    if (slot < 0 || slot >= MODULE_SLOT_COUNT) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_used[slot]) {
        return -1;
    }
    m_used[slot] = true;
    m_slots[slot] = p;
    return 0;
}

ModuleParticipant CModuleParticipants::get(int slot) const {
    if (slot < 0 || slot >= MODULE_SLOT_COUNT) {
        return ModuleParticipant();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slots[slot];
}

void CModuleParticipants::runModuleStart() const {
    for (int slot = 0; slot < MODULE_SLOT_COUNT; ++slot) {
        ModuleParticipant p = get(slot);
        if (p.onModuleStart != nullptr) {
            p.onModuleStart();
        }
    }
}

void CModuleParticipants::runTick(int64_t now) const {
    for (int slot = 0; slot < MODULE_SLOT_COUNT; ++slot) {
        ModuleParticipant p = get(slot);
        if (p.onTimer != nullptr) {
            p.onTimer(now);
        }
    }
}

void CModuleParticipants::runCleanup() const {
    for (int slot : {MODULE_TCP_TABLE, MODULE_UDP_FACTORY}) {
        ModuleParticipant p = get(slot);
        if (p.cleanup != nullptr) {
            p.cleanup();
        }
    }
}

int registerModuleParticipant(ModuleSlot slot, const ModuleParticipant& p) {
    return CModuleParticipants::global().add(slot, p);
}

void CWirecoreManager::stopAtExit() {
    if (::getpid() == g_owningProcess) {
        wirecore_cleanup();
    }
}

void CWirecoreManager::armExitCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        // wirecore_cleanup on a module that does not exist yet does nothing
        // but make every holder it uses (the singletons' states, the thread
        // table, the logger): made before the exit handler is registered,
        // they are destroyed after it ran.
        wirecore_cleanup();
        threadTable();
        CModuleParticipants::global();
        ORLEX::CThreadMonitor::Instance();
        ORLEX::CLog::Instance();
        g_owningProcess = ::getpid();
        std::atexit(&CWirecoreManager::stopAtExit);
    });
}

CWirecoreManager* CWirecoreManager::instance() {
    armExitCleanup();
    CWirecoreManager* manager = Instance::instance();
    manager->start();
    return manager;
}

CWirecoreManager* CWirecoreManager::existingInstance() {
    return Instance::existing();
}

void CWirecoreManager::destroyInstance() {
    Instance::close();
}

CWirecoreManager::CWirecoreManager() = default;

CWirecoreManager::~CWirecoreManager() {
    stop();
}

void CWirecoreManager::start() {
    std::call_once(m_startOnce, [this] {
        CModuleParticipants::global().runModuleStart();
        m_timer.startTimer(5, 3, this);
        CTaskSchedule::instance().start();
        m_started = true;
    });
}

void CWirecoreManager::stop() {
    m_timer.stopTimer();
    CTaskSchedule::instance().stop();
}

int CWirecoreManager::handle_timeout(const ACE_Time_Value&, const void*) {
    onTimer(CSimpleTimer::nowt());
    return 0;
}

void CWirecoreManager::onTimer(int64_t now) {
    ORLEX::CThreadMonitor::onHeardBeat("net moudle timer", 60);
    CModuleParticipants::global().runTick(now);
}

void CWirecoreManager::addThreadInfo(int id, const char* name) {
    ThreadTable& t = threadTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.records.push_back(ThreadInfo{CData(name != nullptr ? name : ""), id});
}

void CWirecoreManager::removeThreadInfo(int id) {
    ThreadTable& t = threadTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = std::find_if(t.records.begin(), t.records.end(),
                           [id](const ThreadInfo& r) { return r.id == id; });
    if (it != t.records.end()) {
        t.records.erase(it);
    }
}

void CWirecoreManager::printThreadInfo(std::ostream& os) {
    ThreadTable& t = threadTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    os << "net module thread info: \n";
    int i = 1;
    for (const ThreadInfo& r : t.records) {
        os << "thread " << i++ << " " << r.name << " id=" << r.id << "\n";
    }
}

std::vector<CWirecoreManager::ThreadInfo> CWirecoreManager::threadInfo() {
    ThreadTable& t = threadTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.records;
}

}  // namespace Net
}  // namespace ORLEX

void wirecore_cleanup() {
    using namespace ORLEX::Net;
    CWirecoreManager::destroyInstance();
    CModuleParticipants::global().runCleanup();
    closeDefaultReactorPool();
    closeDefaultProactor();
    // No loop can reach a released object any more: run the deletions still
    // pending instead of losing them, and let the next module start afresh.
    CTaskSchedule::drainAndClose();
}
