// The adapter from several threads at once: the talk callback calling the library while talks
// start and stop, and logouts racing the library's reconnects of lost logins.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bridgeplug/tests/AdapterLab.h"
#include "testing/Wait.h"

namespace {

using orlextest::waitFor;

class ThreadTest : public adaptertest::AdapterLab {
protected:
    ThreadTest() {
        // Faster reconnects and short offline spells.
        m_options.rebootMs = 30;
    }
};

TEST_F(ThreadTest, TalkCallbackCallsTheLibraryWhileTalksComeAndGo) {
    TESSERA_SetOption("call.journal", "0");  // twenty rounds of audio need no journal
    const int64_t sentBefore = TESSERA_GetCounter("talk.sent");
    // A second thread asks the device things while the talk callbacks run.
    std::atomic<bool> stop{false};
    std::thread asker([&] {
        std::vector<uint8_t> buf(212);
        unsigned returned = 0;
        for (int i = 0; i < 2000 && !stop; ++i) {
            m_sdk->GetDevConfig(m_login, 1, 0, buf.data(), 212, &returned, 0, 0, 0);
        }
    });
    for (int round = 0; round < 20; ++round) {
        int talk = 0;
        ASSERT_EQ(m_sdk->StartTalk(m_login, 0, nullptr, &talk), 1) << round;
        const int64_t sent = TESSERA_GetCounter("talk.sent");
        EXPECT_TRUE(waitFor([&] { return TESSERA_GetCounter("talk.sent") > sent; })) << round;
        EXPECT_EQ(m_sdk->StopTalk(talk), 1) << round;
    }
    stop = true;
    asker.join();
    EXPECT_GT(TESSERA_GetCounter("talk.sent"), sentBefore);
    EXPECT_GT(TESSERA_GetCounter("audio.decoded"), 0);
}

TEST_F(ThreadTest, LogoutRacesReconnect) {
    TESSERA_SetOption("reconnect.interval.ms", "5");
    const int64_t logins = TESSERA_GetCounter("logins");
    for (int round = 0; round < 30; ++round) {
        // The device may still be away from the round before.
        int login = 0;
        ASSERT_TRUE(waitFor([&] { return (login = this->login(0)) != 0; })) << round;
        // The device drops its sessions for a moment; the library logs them in again while
        // this thread logs the login out, at a different moment each round.
        m_sim->goOffline(0, 10 + round % 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 7 * 3));
        EXPECT_EQ(m_sdk->Logout(login), 1) << round;
    }
    EXPECT_EQ(TESSERA_GetCounter("logins"), logins);
    // The fixture's own login of device 0 comes back, even when the device dropped a
    // reconnected session before the library had marked it found again.
    std::vector<uint8_t> buf(212);
    unsigned returned = 0;
    EXPECT_TRUE(waitFor(
        [&] { return m_sdk->GetDevConfig(m_login, 1, 0, buf.data(), 212, &returned, 0, 0, 0) == 1; },
        std::chrono::seconds(10)));
}

}  // namespace
