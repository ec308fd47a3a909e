#pragma once

// A scripted adapter for live view: it hands out play handles 501, 502 ...,
// remembers the option records it was given and answers scripted
// configuration records. Thread-safe.

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "../core/FakeSdk.h"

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
    fRealDataCallBackEx DataCallBack() const;
    void* DataUser() const;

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
    std::atomic<int> m_bitRate{0};
    fRealDataCallBackEx m_dataCallBack = nullptr;  // @GuardedBy m_liveLock
    void* m_dataUser = nullptr;                    // @GuardedBy m_liveLock
};

}  // namespace kq410test
