#pragma once

// The adapter against an in-process device simulator on loopback: a CSDKKD27 from
// CreateObject(1), initialised and logged in to device 0 (four channels, user "bob" locked
// out) and device 1 (one channel), with the call journals of both SDK stand-ins switched on.
// Journal lines name handles as the test got them; expand() replaces "{login}", "{login1}"
// and the other names a test registers with their numbers. AdapterRig is the set-up itself
// (for fixtures with other bases); AdapterLab the fixture.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridgeplug/Bridgeplug.h"
#include "platform/qxplayer/CallJournal.h"
#include "platform/qxplayer/QxPlayer.h"
#include "platform/tessera/TesseraSdk.h"
#include "testing/TempDir.h"
#include "tools/devsim/Simulator.h"

namespace adaptertest {

// The lines of a journal reader (TESSERA_NextCall or QXPLAYER_NextCall) until it is empty.
std::vector<std::string> drain(int32_t (*next)(char*, uint32_t));

class AdapterRig {
public:
    AdapterRig();
    // Starts the simulator and logs in (failures are gtest failures; check HasFatalFailure).
    void startRig();
    void stopRig();

    // The disconnect and reconnect callbacks Init hands to the library (before startRig).
    fDisConnect m_onDisconnect = nullptr;
    fHaveReConnect m_onReconnect = nullptr;
    void* m_initUser = nullptr;

    // Journal lines since the last call: the device SDK's (without the talk audio the
    // library's threads send on their own), and the player's.
    std::vector<std::string> sdkCalls();
    std::vector<std::string> playerCalls();
    // The device's request lines since the last call.
    std::vector<std::string> deviceRequests(int device = 0);
    // The lines with the names of handles replaced by their numbers.
    std::vector<std::string> expand(const std::vector<std::string>& lines) const;
    void name(const std::string& key, int64_t value) { m_names[key] = std::to_string(value); }
    // "size:digest" of bytes, as the journal writes records.
    static std::string rec(const void* data, size_t size) {
        return standin::journalRecord(data, size);
    }
    // The stored bytes of a device record (RecordStore read of config command, channel).
    std::string deviceRecord(int device, uint32_t command, int32_t channel);
    // Logs in to a device through the adapter; the login handle (0 on failure).
    int login(int device);
    // Downloads channel's recording between from and to into path through the adapter and
    // waits for its last byte. False when it did not arrive in time.
    bool download(int channel, const SDK_TIME& from, const SDK_TIME& to, const std::string& path);

    // The simulator's options and device file (its devices file is written into the test's
    // folder): tests change them in their constructor.
    devsim::SimOptions m_options;
    std::string m_deviceFile;
    std::unique_ptr<orlextest::TempDir> m_tmp;
    std::unique_ptr<devsim::Simulator> m_sim;
    CSDKBase* m_sdk = nullptr;
    int m_login = 0;   // device 0
    int m_login1 = 0;  // device 1
    std::map<std::string, std::string> m_names;
};

class AdapterLab : public ::testing::Test, public AdapterRig {
protected:
    void SetUp() override { startRig(); }
    void TearDown() override { stopRig(); }
};

}  // namespace adaptertest
