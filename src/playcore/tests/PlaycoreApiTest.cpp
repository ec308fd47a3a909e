#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "playcore/CPlayManager.h"
#include "playcore/PlaycoreApi.h"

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
    EXPECT_EQ(initAudioDecode(h, 0x0401F401), 0);  // codec 4, 8000 Hz, mono
    const char data[16] = {};
    pushAudioData(h, data, 16);
    pushFrameData(h, data, 16, 0xFFFFFFFFu, 0);
    pushFrameData(h, data, 8, 3600, 1);
    pushAudioData(h, nullptr, 16);
    CPlayManager::instance().withChannel(h, [](CPlayChannel& c) {
        EXPECT_EQ(c.audioCodec(), 4);
        EXPECT_EQ(c.sampleRate(), 8000);
        EXPECT_EQ(c.channels(), 1);
        EXPECT_EQ(c.audioBytes(), 16);
        EXPECT_EQ(c.videoFrames(), 2);
        EXPECT_EQ(c.keyFrames(), 1);
        EXPECT_EQ(c.lastTimeStamp(), 3600u);
    });
    EXPECT_EQ(initAudioDecode(h, 0x04000000), -1);  // no rate, no channels
    closeStream(h);
    EXPECT_EQ(initAudioDecode(h, 0x0401F401), -1);
}

TEST(PlaycoreApi, TableHoldsSixtyFourChannels) {
    std::vector<int> handles;
    for (int i = 0; i < CPlayManager::kChannels; ++i) {
        handles.push_back(CPlayManager::instance().openChannel());
    }
    EXPECT_EQ(CPlayManager::instance().openChannel(), -1);
    for (int h : handles) {
        closeStream(h);
    }
}

TEST(PlaycoreApi, ConcurrentPushAndClose) {
    int h = CPlayManager::instance().openChannel();
    ASSERT_GT(h, 0);
    std::thread pusher([h] {
        const char data[32] = {};
        for (int i = 0; i < 2000; ++i) {
            pushFrameData(h, data, 32, i, i % 25 ? 1 : 0);
        }
    });
    std::this_thread::yield();
    closeStream(h);
    pusher.join();
    EXPECT_EQ(initAudioDecode(h, 0x0401F401), -1);
}

}  // namespace
