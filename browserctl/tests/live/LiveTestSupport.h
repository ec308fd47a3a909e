#pragma once

// What the live-view tests share: a scripted adapter that hands out play
// handles, remembers the option records it was given and answers scripted
// configuration records; an owner that records the events it gets; and a
// fixture with an engine, two devices logged in and the panel.

#include <map>
#include <vector>

#include "../core/EngineTestSupport.h"

namespace kq410test {

class CLiveSdk : public CFakeSdk {
public:
    CLiveSdk();

    // What a play option carried: play, kind, option and its first two words
    // (option 1: the byte; option 10: enabled and whether a window came).
    struct Option {
        int play;
        int kind;
        int option;
        long long first;
        long long second;
    };
    std::vector<Option> Options() const;
    std::vector<Option> OptionsOf(int option) const;
    // The configuration record a GetDevConfig of command answers (result 1).
    void SetConfig(unsigned command, const std::vector<unsigned char>& bytes);
    // The input block of the last GetDevConfig that had one.
    std::vector<int32_t> LastInputBlock() const;
    void SetBitRate(int rate) { m_bitRate = rate; }
    // The last overlay registration (option 12).
    SDK_PLAYNOTIFY LastNotify() const;
    // The stream-data callback and user value the engine registered.
    fRealDataCallBackEx DataCallBack() const { return m_dataCallBack; }
    void* DataUser() const { return m_dataUser; }

    int RealPlay(int login, int channel, int streamType, HWND window, int* play, int bufferedFrames,
                 int user) override;
    int SetPlayOption(int play, int kind, int option, void* value) override;
    int LocalSetOption(int port, int option, void* value) override;
    int GetDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                     unsigned* returned, int wait, intptr_t input, int reserved) override;
    int GetBitRate(int login, int play, int* rate) override;
    int SetRealDataCallBack(int play, fRealDataCallBackEx callback, void* user, int flag) override;

private:
    mutable std::mutex m_liveLock;
    int m_nextPlay = 501;                                     // @GuardedBy m_liveLock
    std::vector<Option> m_options;                            // @GuardedBy m_liveLock
    std::map<unsigned, std::vector<unsigned char>> m_config;  // @GuardedBy m_liveLock
    std::vector<int32_t> m_input;                             // @GuardedBy m_liveLock
    SDK_PLAYNOTIFY m_notify{};                                // @GuardedBy m_liveLock
    int m_bitRate = 0;
    fRealDataCallBackEx m_dataCallBack = nullptr;
    void* m_dataUser = nullptr;
};

// An OnWndPlay or OnWndSelect event.
struct PaneEvent {
    int wnd;
    int channel;
    int playOrStop;
    int playType;
    int par1;
    std::string text1;
    std::string text2;
};

class CEventOwner : public CRecordingOwner {
public:
    std::vector<PaneEvent> plays;
    std::vector<PaneEvent> selects;
    std::vector<std::pair<int, bool>> buttons;
    bool havePassword = false;
    tagVideoPassword password{};

    void FireOnWndPlay(int wnd, int channel, int playOrStop, int playType, int par1, int,
                       const CString& text1, const CString& text2) override {
        plays.push_back({wnd, channel, playOrStop, playType, par1, text1.str(), text2.str()});
    }
    void FireOnWndSelect(int wnd, int channel, int playOrStop, int playType, int par1, int,
                         const CString& text1, const CString& text2) override {
        selects.push_back({wnd, channel, playOrStop, playType, par1, text1.str(), text2.str()});
    }
    int FindVideoPassword(int, int, tagVideoPassword* out) override {
        if (!havePassword) {
            return 0;
        }
        *out = password;
        return 1;
    }
    void SetPlayButtonState(int pane, bool playing) override {
        buttons.emplace_back(pane, playing);
    }
};

class LiveEngineTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A device logged in at address: its login handle.
    int LoginDevice(const char* address);

    CLiveSdk m_sdk;
    CEventOwner m_events;
    std::unique_ptr<CCtl> m_engine;
    int m_loginA = 0;
    int m_loginB = 0;
};

}  // namespace kq410test
