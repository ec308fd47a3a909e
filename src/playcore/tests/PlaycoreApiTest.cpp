// The four exported functions: channels found by handle under the manager lock, unknown and
// closed handles ignored, the audio format word, the 64-channel table.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "playcore/CPlayManager.h"
#include "playcore/PlaycoreApi.h"
#include "testing/Wait.h"

namespace {

TEST(PlaycoreApi, UnknownHandleIsIgnored) {
    const char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(initAudioDecode(999, 0x0401F401), -1);
    pushAudioData(999, data, 4);
    pushFrameData(999, data, 4, 90000, 0);
    closeStream(999);
    EXPECT_FALSE(CPlayManager::instance().withChannel(999, [](CPlayChannel&) {}));
}

TEST(PlaycoreApi, ChannelTakesFormatAndFrames) {
    int h = CPlayManager::instance().openChannel();
    ASSERT_GT(h, 0);
    EXPECT_EQ(initAudioDecode(h, 0x0401F401), 0);  // codec 4 (G.711 A-law), 8000 Hz, mono
    const char data[16] = {};
    pushAudioData(h, data, 16);
    pushFrameData(h, data, 16, 0xFFFFFFFFu, 0);
    pushFrameData(h, data, 8, 3600, 1);
    pushAudioData(h, nullptr, 16);
    pushFrameData(h, nullptr, 16, 0, 0);
    auto c = CPlayManager::instance().channel(h);
    ASSERT_TRUE(orlextest::waitFor([&] { return c->idle(); }));
    PlayChannelStats s = c->stats();
    EXPECT_EQ(s.audioIn, 1u);
    EXPECT_EQ(s.audioBytes, 16u);
    EXPECT_EQ(s.audioSamples, 16u);  // one sample per G.711 byte
    EXPECT_EQ(s.videoIn, 2u);
    EXPECT_EQ(s.keyFrames, 1u);
    EXPECT_EQ(s.lastTimeStamp, 3600u);
    EXPECT_EQ(s.decoded, 0u);                       // zeros are no picture
    EXPECT_EQ(initAudioDecode(h, 0x04000000), -1);  // no rate, no channels
    EXPECT_EQ(initAudioDecode(h, 0x6301F401), -1);  // a codec it does not know
    closeStream(h);
    EXPECT_EQ(initAudioDecode(h, 0x0401F401), -1);
}

TEST(PlaycoreApi, TableHoldsSixtyFourChannelsAndNeverReusesAHandle) {
    std::vector<int> handles;
    for (int i = 0; i < CPlayManager::kChannels; ++i) {
        handles.push_back(CPlayManager::instance().openChannel());
        ASSERT_GT(handles.back(), 0);
    }
    EXPECT_EQ(CPlayManager::instance().openChannel(), -1);
    closeStream(handles[3]);
    const int again = CPlayManager::instance().openChannel();
    EXPECT_GT(again, handles.back());
    EXPECT_FALSE(CPlayManager::instance().channel(handles[3]));
    closeStream(again);
    for (int h : handles) {
        closeStream(h);
    }
    EXPECT_EQ(CPlayManager::instance().openCount(), 0);
}

}  // namespace
