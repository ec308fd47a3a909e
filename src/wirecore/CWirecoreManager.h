#pragma once

// wirecore's module manager and its thread model.
//
// Threads: the module timer thread runs the tick every 5 seconds (first after
// 3 s); the task-schedule thread runs delayed deletions; the event-loop pools
// (CMTProactor, CMTReactor, CSTReactor) run socket callbacks. Every pool
// thread is entered in the thread table.
//
// The transports join the tick as participants in fixed slots, so the tick
// calls them in this order whatever order they registered in: the TCP
// connection table, the UDP socket factory, the WebSocket server. The same
// table tells wirecore_cleanup what to close (TCP table, then UDP factory).

#include "bedrock/CData.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace ORLEX {

template <typename T>
class Singleton;

namespace Net {

// Slots of the module tick, in calling order.
enum ModuleSlot {
    MODULE_TCP_TABLE = 0,
    MODULE_UDP_FACTORY = 1,
    MODULE_WEBSOCKET_SERVER = 2,
    MODULE_SLOT_COUNT = 3
};

// What a transport gives the module, each member may be null; plain
// functions that reach the transport's own process-wide object:
// onModuleStart runs first in the module start (the TCP layer switches to
// proactor mode there), onTimer is its tick (given the clock second), cleanup
// its part of wirecore_cleanup.
struct ModuleParticipant {
    void (*onModuleStart)() = nullptr;
    void (*onTimer)(int64_t now) = nullptr;
    void (*cleanup)() = nullptr;
};

// A table of participants, one per slot; any thread (it locks itself, and
// calls out without holding the lock).
class WIRECORE_API CModuleParticipants {
public:
    // The process-wide table the module manager uses.
    static CModuleParticipants& global();

    // Puts a participant into its slot; 0, or -1 for a bad slot or one
    // already taken.
    int add(ModuleSlot slot, const ModuleParticipant& participant);
    // The participant of a slot (all members null when empty or bad).
    ModuleParticipant get(int slot) const;
    // onModuleStart of every slot, in slot order.
    void runModuleStart() const;
    // onTimer(now) of every slot, in slot order.
    void runTick(int64_t now) const;
    // cleanup of the TCP table, then of the UDP factory.
    void runCleanup() const;

private:
    mutable std::mutex m_mutex;
    ModuleParticipant m_slots[MODULE_SLOT_COUNT];
    bool m_used[MODULE_SLOT_COUNT] = {false, false, false};
};

// CModuleParticipants::global().add: called once per slot, normally by a
// static object of the transport at library load.
WIRECORE_API int registerModuleParticipant(ModuleSlot slot, const ModuleParticipant& participant);

class WIRECORE_API CWirecoreManager : public ACE_Event_Handler {
public:
    struct ThreadInfo {
        CData name;
        int id;
    };

    // The process-wide manager; the first call makes it and starts it.
    static CWirecoreManager* instance();
    // Registers the exit handler that runs wirecore_cleanup (once, any
    // thread). Every singleton that starts threads calls it before it makes
    // them, so a process that only used one of them still stops its loops
    // before static destruction.
    static void armExitCleanup();
    // The manager when one exists, else null (never makes one).
    static CWirecoreManager* existingInstance();
    // Stops and deletes the manager when it exists (first step of wirecore_cleanup).
    static void destroyInstance();

    // Calls stop().
    ~CWirecoreManager() override;

    // Module start (once): the participants' onModuleStart (proactor mode),
    // the 5-second timer (first after 3), the task schedule.
    void start();
    // Stops the timer, then the task schedule.
    void stop();
    bool isStarted() const { return m_started.load(); }

    // The module tick on the timer thread: calls onTimer(nowt()); returns 0.
    int handle_timeout(const ACE_Time_Value& current_time, const void* act) override;
    // One tick at clock second now: heartbeat "net moudle timer" (60 s),
    // then the participants' ticks in slot order.
    void onTimer(int64_t now);

    // Thread table of the event-loop threads (kept across manager
    // re-creation); any thread. A null name stores empty text.
    static void addThreadInfo(int id, const char* name);
    // Removes the first record with that id; nothing when absent.
    static void removeThreadInfo(int id);
    // "net module thread info: \n", then "thread <i> <name> id=<id>\n" from 1.
    static void printThreadInfo(std::ostream& os);
    // A copy of the table, in registration order.
    static std::vector<ThreadInfo> threadInfo();

private:
    friend class ORLEX::Singleton<CWirecoreManager>;
    friend struct std::default_delete<CWirecoreManager>;
    CWirecoreManager();
    // Exit handler: a process that ends without wirecore_cleanup has it run
    // here, so no loop, timer or schedule thread is left running into the
    // destruction of the objects it uses.
    static void stopAtExit();

    std::atomic<bool> m_started{false};
    std::once_flag m_startOnce;
    CSimpleTimer m_timer;
};

}  // namespace Net
}  // namespace ORLEX

// Stops everything in this order: the module manager (timer, task
// schedule), the TCP connection table, the UDP factory, the "default" reactor
// group, the "default" proactor pool. A missing step is skipped. The next
// accessor call makes a new module.
WIRECORE_API void wirecore_cleanup();
