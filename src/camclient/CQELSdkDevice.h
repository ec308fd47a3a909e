#pragma once

// The device object of the session stack: the login and command connection
// of one device, and the sessions it opens to the same address (picture and
// alarm, live media, talk). See CQELSdkTCPSession.h for the threads.
//
// Login protocol (ours where the device side is not fixed): the device
// answers the login request with a bare header, command 0x0B, byte 8 the
// result (0 accepted), bytes 16..19 the picture channel token that the
// picture, media and talk connections present.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "camclient/CQELSdkGrowBuffer.h"
#include "camclient/CQELSdkTCPSession.h"
#include "camclient/CamclientExport.h"
#include "wirecore/CNetAddr.h"

class CQELSdkSnapSession;
class CQELSdkMediaSession;
class CQELSdkAudioSession;

class CAMCLIENT_API CQELSdkDevice : public CQELSdkTCPSession {
public:
    // A device at server (address and command port) with its account; not
    // connected until ReLogin. deviceId goes with the pictures it reports.
    CQELSdkDevice(int deviceId, const ORLEX::Net::CNetAddr& server, std::string user,
                  std::string password);
    // Closes and releases the picture session and every session of the table.
    ~CQELSdkDevice() override;

    // ---- TCP callbacks (event-loop thread) ----
    // Handles the login reply: state 3 and the token on success; the connect
    // signal is released either way.
    int OnCmdCome(const char* data, int len, const ORLEX::Net::_SockInfo& info) override;
    // State 2, then the base's.
    int OnConnect(const ORLEX::Net::_SockInfo& info) override;
    // The base's; a device that was not closed by its owner needs a re-login (state 5).
    int OnClose(const ORLEX::Net::_SockInfo& info) override;

    // ---- driven by the owner or the manager's timer thread ----
    // Connects and logs in: 0 when logged in, -1 otherwise (state 5). Blocks
    // up to 3 s for the connection and 2 s for the reply.
    int ReLogin();
    // The 30-second check: keepalive when logged in, re-login when the state
    // is 2 or 5; then CheckSnapSession.
    virtual void CheckDevice();
    // Picture session established: its heartbeat check; else SetupAlarmChan.
    void CheckSnapSession();
    // Opens the picture and alarm channel: 0, or -1 (not logged in, no
    // session, no connection within 3 s). The argument is not used.
    int SetupAlarmChan(int unused);
    // Opens a session of kind 2 (the device's picture session), 3 (media) or
    // 4 (talk); null for other kinds, a failed connect, or a picture session
    // that is established already. Media and talk sessions enter the session table.
    CQELSdkTCPSession* _AddSession(int kind);
    bool IsLoggedIn() const { return state() == kLOGGED_IN; }
    // State 0, then closeConnection(true). The manager runs it at logout.
    virtual int Close();

    // Opens a media session for channel, hands its frames to the decoding
    // library's stream handle with timeStamp, and asks the device for the
    // stream. Null when not logged in or the connection fails. Owned by the
    // device (StopSession or the destructor gives it up).
    CQELSdkMediaSession* StartMedia(int channel, int streamHandle, uint32_t timeStamp);
    // Opens a talk session, makes it active with the playback channels and
    // bits per sample, and asks the device for its audio. Null on failure.
    CQELSdkAudioSession* StartTalk(int channels, int bitsPerSample);
    // Takes a media or talk session out of the table, closes it and releases
    // it (10 s). Unknown sessions are ignored.
    void StopSession(CQELSdkTCPSession* session);

    // ---- requests (true when sent) ----
    bool _sendReqLogin(const std::string& user, const std::string& password);
    bool _sendKeepAlive();
    bool _sendReqSnapConn(uint64_t snapHandle);
    bool _sendReqAlarm(bool subscribe);

    int deviceId() const { return m_deviceId; }
    uint32_t pictureToken() const { return m_token.load(); }
    // The picture session (null before the first SetupAlarmChan); valid while
    // the device lives.
    CQELSdkSnapSession* snapSession();
    // Media and talk sessions in the table.
    size_t sessionCount();

private:
    // Takes session out of the table (true when it was there).
    bool takeSession(CQELSdkTCPSession* session);

    int m_deviceId;
    ORLEX::Net::CNetAddr m_server;
    std::string m_user;
    std::string m_password;  // never logged
    std::recursive_mutex m_deviceLock;
    // Owned; given up with release() by the destructor.
    CQELSdkSnapSession* m_snap = nullptr;  // @GuardedBy m_deviceLock
    std::atomic<uint32_t> m_token{0};      // never logged
    std::recursive_mutex m_sessionLock;
    std::map<uint64_t, CQELSdkTCPSession*> m_sessions;  // @GuardedBy m_sessionLock
    QELSDK::CQELSdkGrowBuffer m_recv;                   // event-loop thread only
};
