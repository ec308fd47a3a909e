#pragma once

// The device session stack: a device object (CQELSdkDevice) is the login and
// command connection of one device; it opens further sessions to the same
// device: the picture and alarm session (kind 2), the live media session
// (kind 3) and the talk session (kind 4). Nothing in the exported layer
// creates a device; owners (tests, devsim runs) drive the stack.
//
// Threads: the TCP callbacks (OnConnect, OnCmdCome, OnClose, ...) run on
// wirecore's event-loop threads, one at a time per connection. ReLogin,
// CheckDevice, CheckSnapSession and SetupAlarmChan run on the manager's timer
// thread (or the owner's) and block it while they wait for connect signals.
// The state and the tcp handle are single atomic words written by the
// callbacks and read by the timer thread.
//
// Sessions and devices are given up with CDelayDelete::release (10 s).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "camclient/CamclientExport.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/CITCPManager.h"

// States of the device and of every session (4 is not used).
enum QELSdkSessionState : int {
    kCLOSED = 0,
    kCONNECTING = 1,
    kESTABLISH = 2,
    kLOGGED_IN = 3,
    kLOGIN_NEEDRECONNECT = 5,
};

// Session kinds.
enum QELSdkSessionKind : int {
    kSessionBase = 0,
    kSessionSnap = 2,
    kSessionMedia = 3,
    kSessionTalk = 4,
};

class CAMCLIENT_API CQELSdkTCPSession : public ORLEX::Net::CAbstractTCPHandler,
                                        public ORLEX::Net::CDelayDelete {
public:
    CQELSdkTCPSession();
    // closeConnection(true).
    ~CQELSdkTCPSession() override;
    CQELSdkTCPSession(const CQELSdkTCPSession&) = delete;
    CQELSdkTCPSession& operator=(const CQELSdkTCPSession&) = delete;

    // Logs the chunk's arrival (level 4); 0. Event-loop thread.
    int OnCmdCome(const char* data, int len, const ORLEX::Net::_SockInfo& info) override;
    // Detaches from the connection, forgets the handle; 0. Event-loop thread.
    int OnClose(const ORLEX::Net::_SockInfo& info) override;
    // Stores the handle and releases the connect signal; 0. Subclasses set
    // state 2 first. Event-loop thread.
    int OnConnect(const ORLEX::Net::_SockInfo& info) override;

    // Periodic liveness check; nothing in the base. Timer thread.
    virtual void CheckHeatbeat() {}

    // Waits up to `seconds` for the connect signal: 0 signalled, -1 at the deadline.
    int waitConnected(int64_t seconds);
    // Detaches (SetHandler null) when asked, then closes a connected handle.
    // The stored handle is kept. Nothing without a connection.
    void closeConnection(bool detach);
    bool isEstablished() const { return m_state.load() == kESTABLISH; }
    uint64_t getHandle() const { return m_handle.load(); }

    int kind() const { return m_kind; }
    int state() const { return m_state.load(); }
    void setState(int state) { m_state.store(state); }

protected:
    // Releases the connect signal once (for the login reply).
    void signalConnected();
    // Sends one request on handle with flag 1; true when the manager took it.
    static bool sendOn(uint64_t handle, const void* data, int len);

    int m_kind = kSessionBase;
    std::atomic<uint64_t> m_handle{ORLEX::Net::INVALID_TCP_HANDLE};

private:
    // The connect signal: a counting semaphore waited on with the steady clock.
    std::mutex m_signalMutex;
    std::condition_variable m_signalCond;
    unsigned m_signals = 0;  // @GuardedBy m_signalMutex

    std::atomic<int> m_state{kCLOSED};
};
