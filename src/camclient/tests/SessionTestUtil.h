#pragma once

// Helpers shared by the session stack's tests: ADTS frames of an AAC stream
// and SDL's dummy audio driver for the playback side.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "testing/Bytes.h"

namespace sessiontest {

// The ADTS frames of an AAC stream, by the 13-bit frame length of each header.
inline std::vector<orlextest::Bytes> adtsFrames(const orlextest::Bytes& s) {
    std::vector<orlextest::Bytes> frames;
    size_t at = 0;
    while (at + 7 <= s.size() && s[at] == 0xFF && (s[at + 1] & 0xF0) == 0xF0) {
        const size_t len = ((s[at + 3] & 0x03u) << 11) | (s[at + 4] << 3) | (s[at + 5] >> 5);
        if (len < 7 || at + len > s.size()) {
            break;
        }
        frames.emplace_back(s.begin() + static_cast<long>(at),
                            s.begin() + static_cast<long>(at + len));
        at += len;
    }
    return frames;
}

// A test suite whose playback goes to SDL's dummy audio driver.
class DummyAudioSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

}  // namespace sessiontest
