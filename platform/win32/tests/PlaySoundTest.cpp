// PlaySound on SDL's dummy audio driver: a file played to its end, in a
// loop in the background until stopped, replaced by a newer sound, from a
// worker as the alarm linkage does, and the files and flags it refuses.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/win32/MMSystem.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

namespace {

using Clock = std::chrono::steady_clock;

orlextest::Bytes Text(const std::string& s) {
    return orlextest::Bytes(s.begin(), s.end());
}

// A mono 16-bit PCM WAV file of ms milliseconds of a square wave at 22.05 kHz.
orlextest::Bytes Wav(int ms) {
    const std::uint32_t rate = 22050, samples = rate * static_cast<std::uint32_t>(ms) / 1000;
    const std::uint32_t dataBytes = samples * 2;
    orlextest::Bytes out = Text("RIFF");
    orlextest::putLe32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    orlextest::putLe32(out, 16);
    orlextest::putLe16(out, 1);  // PCM
    orlextest::putLe16(out, 1);  // mono
    orlextest::putLe32(out, rate);
    orlextest::putLe32(out, rate * 2);
    orlextest::putLe16(out, 2);
    orlextest::putLe16(out, 16);
    for (char c : std::string("data")) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    orlextest::putLe32(out, dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        orlextest::putLe16(out, (i / 10) % 2 ? 0x2000 : 0xE000);
    }
    return out;
}

class PlaySoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        shortWav = dir.write("short.wav", Wav(150));
        longWav = dir.write("long.wav", Wav(2000));
    }
    void TearDown() override { PlaySound(nullptr, nullptr, 0); }
    orlextest::TempDir dir{"win32snd"};
    std::string shortWav, longWav;
};

TEST_F(PlaySoundTest, SynchronousPlaysToTheEnd) {
    auto start = Clock::now();
    ASSERT_TRUE(PlaySound(shortWav.c_str(), nullptr, SND_FILENAME | SND_SYNC));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_GE(took.count(), 120);
    EXPECT_LT(took.count(), 5000);
    EXPECT_FALSE(win32::SoundPlaying());
    // The old spelling of the same call.
    EXPECT_TRUE(sndPlaySound(shortWav.c_str(), SND_SYNC));
}

TEST_F(PlaySoundTest, AsynchronousLoopsUntilStoppedAndIsReplaced) {
    auto start = Clock::now();
    ASSERT_TRUE(PlaySound(shortWav.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(),
              100);
    // Still playing well past the file's length.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(win32::SoundPlaying());
    // SND_NOSTOP refuses while it plays; a plain new sound replaces it.
    EXPECT_FALSE(PlaySound(longWav.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
    ASSERT_TRUE(PlaySound(longWav.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(win32::SoundPlaying());
    // Stopping with no sound (or SND_PURGE) ends it at once.
    ASSERT_TRUE(PlaySound(nullptr, nullptr, 0));
    EXPECT_FALSE(win32::SoundPlaying());
    ASSERT_TRUE(PlaySound(shortWav.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(orlextest::waitFor([] { return !win32::SoundPlaying(); }, 5000));
}

TEST_F(PlaySoundTest, AWorkerPlaysWithoutWaitingForTheDevice) {
    BOOL played = FALSE;
    std::thread worker([&] {
        played = PlaySound(longWav.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOWAIT);
    });
    worker.join();
    EXPECT_TRUE(played);
    EXPECT_TRUE(win32::SoundPlaying());
    std::thread stopper([] { PlaySound(nullptr, nullptr, SND_PURGE); });
    stopper.join();
    EXPECT_FALSE(win32::SoundPlaying());
}

TEST_F(PlaySoundTest, MissingAndBadFilesAndOtherSourcesAreRefused) {
    const std::string junk = dir.write("junk.wav", Text("RIFF....not a wave"));
    struct Case {
        std::string name;
        DWORD flags;
    } cases[] = {
        {dir.file("none.wav"), SND_FILENAME | SND_SYNC},
        {junk, SND_FILENAME | SND_SYNC},
        {junk, SND_FILENAME | SND_ASYNC},
        {"SystemAsterisk", SND_ALIAS | SND_ASYNC},
        {std::string(), SND_FILENAME | SND_ASYNC},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PlaySound(c.name.c_str(), nullptr, c.flags)) << c.name;
        EXPECT_FALSE(win32::SoundPlaying()) << c.name;
    }
}

}  // namespace
