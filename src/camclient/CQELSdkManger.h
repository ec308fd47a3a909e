#pragma once

// camclient's process-wide manager: search mode and local interface address
// of the search channel, the device table with its periodic sweep, and the
// device search, search-channel configuration and firmware upgrade.
//
// Threads: each search and each asynchronous upgrade runs on a worker thread
// started by its export (see workers()); a search-channel exchange runs a
// receiver thread and a sender thread that it joins; search callbacks arrive
// on the receiver thread, upgrade callbacks on the upgrade's thread. The
// sweep runs on the timer's thread. Exchanges that share a receive port are
// serialised, so concurrent searches never collide on the fixed ports.

#include <ace/Event_Handler.h>
#include <ace/Guard_T.h>
#include <ace/Recursive_Thread_Mutex.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "camclient/CQELSdkSettings.h"
#include "camclient/CWorkerThreads.h"
#include "camclient/CamclientExport.h"
#include "camclient/QELSdkTypes.h"
#include "wirecore/CSimpleTimer.h"

class CQELSdkDevice;
namespace ORLEX {
template <typename T>
class Singleton;
}  // namespace ORLEX

class CAMCLIENT_API CQELSdkManger : public ACE_Event_Handler {
public:
    // Receive handler of the search channel: (data, len) per datagram, (null, 0)
    // once at the end. Returns false to stop receiving at once.
    using RecvHandler = std::function<bool(const char* data, int len)>;
    // Packet handler: a packet, or null at the end. Returns false to stop.
    using PacketHandler = std::function<bool(const QELSDK::NETMSGPACKET* packet)>;

    // Result of a socket wait that timed out (the system's time-out number).
    static constexpr int kWaitTimeout = 1460;

    // The singleton; the first call creates it. Never destroyed. Any thread.
    static CQELSdkManger* Instance();

    ~CQELSdkManger() override;

    // Starts the 5 s sweep timer (first after 3 s) and clears the stop signal.
    int startTimer();
    // Stops the timer, stops and joins (bounded) the search and upgrade workers.
    void stopTimer();

    // Last error recorded by camclient's own operations (0 when none).
    int GetLastError() const { return m_lastError.load(); }
    void setLastError(int code) { m_lastError.store(code); }

    // Local interface address of the search sockets; null stores "0.0.0.0".
    void SetLocalNicAddr(const char* addr);
    // The stored address, empty meaning any interface.
    std::string localNicAddr() const;

    int searchMode() const { return m_searchMode.load(); }
    void setSearchMode(int mode) { m_searchMode.store(mode); }

    // Settings of the protocols; change them before an operation starts.
    QELSDK::CQELSdkSettings& settings() { return m_settings; }
    // Worker threads of the exports with their stop signal.
    QELSDK::CWorkerThreads& workers() { return m_workers; }

    // Device table (filled by the device session stack only; no export adds
    // one). AddDevice takes ownership; false when the id is already taken.
    bool AddDevice(int loginId, CQELSdkDevice* device);
    // Closes the device of loginId and releases it (delayed deletion, 10 s).
    void DeviceLogout(int loginId);
    void RemoveDevice(int loginId);
    // Timer callback: every 30 s the devices' periodic check. Returns 0.
    int handle_timeout(const ACE_Time_Value& now, const void* act) override;
    // Sweep step for a given number of elapsed seconds (what handle_timeout runs).
    void sweep(unsigned elapsedSec);
    // Session notice of the device stack; does nothing.
    void OnSessionNotify(void* a, void* b);

    // ---- transports (search channel) ----
    bool _sendBroadcastMessage(uint16_t port, const char* localAddr, unsigned timeoutMs,
                               const char* data1, int len1, const char* data2, int len2);
    // 0, -1 socket failure, -2 interface option failure.
    int _sendMulticastMessage(uint16_t port, const char* localAddr, const char* data, int len);
    // Receives on INADDR_ANY:port until timeoutMs passes or the handler stops.
    // false when the socket could not be set up (the end signal is still given).
    // onReady (may be null) is called once the socket is set up or has failed.
    bool _recvUdpMessage(uint16_t port, const char* localAddr, unsigned timeoutMs,
                         RecvHandler& handler, const std::function<void()>* onReady = nullptr);
    // 0, or -1 socket, -2 bind, -3 loopback option, -4 receive time-out option,
    // -5 group join failure (the end signal is still given).
    int _recvMulticastMessage(uint16_t port, const char* localAddr, unsigned timeoutMs,
                              RecvHandler& handler, const std::function<void()>* onReady = nullptr);

    // ---- exchanges ----
    // Receiver and sender of the mode on two threads, joined; 0, or -1 for a
    // mode outside 1..4 (nothing started).
    int _sendAndReceive(const char* data, int len, unsigned sendTimeoutMs, RecvHandler& handler,
                        unsigned recvTimeoutMs, int mode);
    // _sendAndReceive of a 544-byte packet with the packet filter round handler.
    int _transact(const QELSDK::NETMSGPACKET* packet, unsigned sendTimeoutMs, PacketHandler handler,
                  unsigned recvTimeoutMs, int mode);

    // ---- searches (on the export's worker thread) ----
    int _searchDevicesText(fSearchDevicesCallBack cb, void* user, unsigned timeoutMs);
    int _searchDevicesV2(fSearchDevicesExCallBack cb, void* user, unsigned timeoutMs);
    int _searchDevicesV3(fSearchDevicesExCallBack cb, void* user, unsigned timeoutMs);
    int _searchDevicesPacket(const QELSDK::NETMSGPACKET& request, fSearchDevicesExCallBack cb,
                             void* user, unsigned timeoutMs, int mode);

    // ---- configuration over the search channel (caller's thread) ----
    // 0, -101 no reply, -1 bad mode, -1002 unknown cmd, -1003 bad arguments.
    int _advDeviceConfig(const uint16_t id[2], int cmd, const void* in, int inLen, void* out,
                         int outLen, int timeoutMs);
    // 0 matched (reply copied into expected), -101 no match in time, -1 not run.
    int _advConfigExchange(const QELSDK::NETMSGPACKET& request, QELSDK::NETMSGPACKET& expected,
                           int timeoutMs, int mode);

    // ---- firmware upgrade ----
    // Checks the target and the file: -1 port word 0, -2 empty path, -3 file
    // missing, empty or over 4 GiB; 0 when an upgrade can start (info filled).
    int _checkUpgrade(const QELSDK::qel_IPCAMIFNO& target, const std::string& path,
                      QELSDK::qel_UPGRADEFILEINFO* info);
    // _checkUpgrade, then the session; its result.
    int _prepareUpgrade(const QELSDK::qel_IPCAMIFNO& target, const std::string& path,
                        fUpgradeProgressCallBack cb, unsigned cbArg, void* user);
    // One upgrade session: 0 when the device reported completion, -1 otherwise.
    int _upgradeFirmware(const QELSDK::qel_IPCAMIFNO* target,
                         const QELSDK::qel_UPGRADEFILEINFO* info, const char* path,
                         fUpgradeProgressCallBack cb, unsigned cbArg, void* user, int seconds = 2);
    // Connected non-blocking socket, or -1.
    int _connectNonBlocking(uint16_t port, const char* address, int seconds);
    // 0 ready, -1 error or stop, kWaitTimeout when seconds passed.
    int _waitSocket(int sock, bool forReading, int seconds);
    // len once len bytes arrived; kWaitTimeout; -2 receive error; -1 closed or stop.
    int _recvAll(int sock, char* buf, int len, int seconds);
    // len once all is sent; -2 send error; -1 not writable in time or stop.
    int _sendAll(int sock, const char* buf, int len, int seconds);

private:
    friend class ORLEX::Singleton<CQELSdkManger>;
    CQELSdkManger();
    // Waits for sock (and the stop signal) until deadline: 0 ready, -1 error
    // or stop, kWaitTimeout.
    int waitUntil(int sock, bool forReading, int64_t deadlineMs);
    std::mutex& portLock(int mode);

    ORLEX::Net::CSimpleTimer m_timer;
    ACE_Recursive_Thread_Mutex m_deviceLock;
    std::map<int, CQELSdkDevice*> m_devices;
    unsigned m_seconds = 0;
    std::atomic<int> m_searchMode{4};
    mutable std::mutex m_addrMutex;
    std::string m_localAddr;

    std::atomic<int> m_lastError{0};
    QELSDK::CQELSdkSettings m_settings;
    QELSDK::CWorkerThreads m_workers;
    std::mutex m_portLocks[5];  // one per search mode: its fixed receive port
};
