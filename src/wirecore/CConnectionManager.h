#pragma once

#include "wirecore/WirecoreExport.h"

#include "wirecore/RecursiveSharedMutex.h"

#include <cstdint>
#include <chrono>
#include <list>
#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

namespace ORLEX {

template <typename T>
class Singleton;

namespace Net {

class CTCPConnection;

// The process-wide connection table: live connections by handle, and the
// finished ones waiting to be deleted. All but sweep take the table's
// recursive mutex (first in the TCP lock order); find and isConnected take
// it shared, so that sends by handle from many loop threads do not queue on
// it. The pending list is touched only by the module timer thread.
class WIRECORE_API CConnectionManager {
public:
    // Seconds a finished connection waits after its closed time.
    static const int DELETE_DELAY = 30;
    // Real (monotonic) time a finished connection also waits after it left
    // the table: a loop thread may have looked its handler or connector up
    // (ACE's epoll reactor takes no reference on a connector) just before.
    // The module tick's own 5 s spacing covers it in a host; the grace covers
    // sweeps driven faster (tests).
    static constexpr std::chrono::milliseconds LOOP_GRACE{1000};

    // The table, made on first use.
    static CConnectionManager* instance();
    // The table when it exists (never made here).
    static CConnectionManager* existing();
    // Closes every live connection and deletes the table (wirecore_cleanup);
    // its connections are deleted once the loops have stopped (the task
    // schedule's drain), those a loop still holds are kept for a later table.
    static void cleanup();

    // -1 when the handle is present, else inserts; 0.
    int add(CTCPConnection* connection);
    // The connection or null.
    CTCPConnection* find(uint64_t handle);
    // Present and established.
    bool isConnected(uint64_t handle);
    // The module tick at clock second t: sweep, then every connection's check.
    void onTimer(int64_t t);
    // Received and sent bytes of the live connections.
    void getTotalBytes(uint64_t& received, uint64_t& sent);
    // Bytes of the connections that left the table.
    static void getClosedBytes(uint64_t& received, uint64_t& sent);
    void closeAll();
    // Appends every live connection in handle order.
    void listConnections(std::vector<CTCPConnection*>& out);
    // Whether the connection waits for deletion (module timer thread only).
    bool isPending(const CTCPConnection* connection) const;
    // Connections waiting for deletion (module timer thread only).
    size_t pendingCount() const { return m_pending.size(); }
    // Replaces LOOP_GRACE (tests; module timer thread only).
    void setLoopGrace(std::chrono::milliseconds grace) { m_loopGrace = grace; }

private:
    friend class ORLEX::Singleton<CConnectionManager>;
    friend struct std::default_delete<CConnectionManager>;
    CConnectionManager();
    // Hands the connections still listed to the next table (see cleanup).
    ~CConnectionManager();
    void sweep(int64_t t);

    RecursiveSharedMutex m_mutex;
    std::map<uint64_t, CTCPConnection*> m_connections;
    // The same entries by hash, for lookups (the map keeps the handle order
    // that listings and the tick walk): a handle costs no walk down a tree
    // of thousands of connections on every send.
    std::unordered_map<uint64_t, CTCPConnection*> m_index;
    std::list<CTCPConnection*> m_pending;
    std::chrono::milliseconds m_loopGrace = LOOP_GRACE;
};

}  // namespace Net
}  // namespace ORLEX
