#pragma once

// One playback channel: a queue of video and audio frames, a decode thread of its own that
// decodes them (libavcodec), turns each picture into the display target's form and presents
// it, and the channel's audio output. A damaged frame is dropped and decoding goes on at
// the next key frame.
//
// Threads: the push functions, the settings and capture may be called from any thread; the
// decode thread alone decodes, presents and plays. close (or the destructor) stops and joins
// the decode thread; after it nothing is presented.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "playcore/DisplayTarget.h"
#include "playcore/MediaTypes.h"
#include "playcore/PlaycoreExport.h"

struct AVFrame;

namespace playcore {
class AudioOutput;
class PictureProcessor;
class VideoDecoder;
}  // namespace playcore

// What a channel has done so far.
struct PlayChannelStats {
    uint64_t videoIn = 0;        // video frames taken
    uint64_t keyFrames = 0;      // of them key frames
    uint64_t decoded = 0;        // pictures decoded
    uint64_t presented = 0;      // pictures the display target took
    uint64_t dropped = 0;        // frames dropped: queue full, damaged, or before a key frame
    uint64_t audioIn = 0;        // audio frames taken
    uint64_t audioBytes = 0;     // audio bytes taken
    uint64_t audioSamples = 0;   // 16-bit samples decoded
    uint64_t audioPlayed = 0;    // bytes handed to the audio device
    uint64_t lastTimeStamp = 0;  // 90 kHz stamp of the last video frame taken
    int width = 0;               // size of the last decoded picture
    int height = 0;
};

class PLAYCORE_API CPlayChannel {
public:
    // target may be null: pictures are decoded and kept for snapshots, not shown.
    CPlayChannel(int handle, std::shared_ptr<playcore::DisplayTarget> target);
    ~CPlayChannel();
    CPlayChannel(const CPlayChannel&) = delete;
    CPlayChannel& operator=(const CPlayChannel&) = delete;

    int handle() const { return m_handle; }

    // ---- the exported functions' side ----
    // Takes the audio format word (codec bits 24..31, rate bits 4..23, channels bits 0..3);
    // 0 ok, -1 for a zero rate or channel count or a codec it cannot decode.
    int initAudio(unsigned int format);
    // One audio frame of the format set by initAudio.
    void pushAudio(const void* data, int length);
    // One video frame (kind 0 key, 1 predicted) of a codec found from the stream itself.
    void pushFrame(const void* data, int length, uint64_t timeStamp, int kind);

    // ---- the channel-opening side (the stand-ins) ----
    // Queues one video frame (Annex B). waitMs > 0 waits up to that long for room in the
    // queue (paced players); otherwise a full queue drops the frame and the channel skips to
    // the next key frame. False when the frame was not queued.
    bool pushVideo(const uint8_t* data, size_t length, uint64_t timeStamp, bool key,
                   playcore::VideoCodec codec, int waitMs = 0);
    bool setAudioFormat(playcore::AudioCodec codec, int rate, int channels);
    bool pushAudioFrame(const uint8_t* data, size_t length);
    // Drops everything queued; the next frame decoded must be a key frame (seek).
    void flush();
    // Shows the last picture again (after a colour or region change while paused).
    void refresh();
    // True when nothing is queued and the decode thread is waiting.
    bool idle();

    void setSound(bool on);
    bool sound() const;
    // Fluency level 0 (smoothest, deepest queue) .. 6 (lowest delay).
    void setFluency(int level);
    void setColour(const playcore::Colour& colour);
    playcore::Colour colour();
    void setRegion(const playcore::Region& region);
    void setDrawHook(playcore::DrawHook hook);

    // Writes the last decoded picture (whole, as decoded) to path. False when there is none
    // or the file cannot be written.
    bool capture(const std::string& path, playcore::SnapshotFormat format);
    // Size of the last decoded picture; false when none.
    bool pictureSize(int* width, int* height);

    PlayChannelStats stats();
    // Single counters of stats(), and the audio format initAudio took (0 before).
    int64_t videoFrames();
    int64_t keyFrames();
    int64_t audioBytes();
    int sampleRate();

    // Stops decoding, display and audio; idempotent. Not from the decode thread.
    void close();

private:
    struct Item {
        enum Kind { kVideo, kAudio, kRefresh } kind = kVideo;
        std::vector<uint8_t> bytes;  // padded for the decoder
        uint64_t timeStamp = 0;
        bool key = false;
        playcore::VideoCodec codec = playcore::VideoCodec::Unknown;
    };

    bool enqueue(Item item, int waitMs);
    void run();
    void decodeVideo(const Item& item);
    void decodeAudio(const Item& item);
    // Converts and presents one picture (decode thread).
    void show(const AVFrame* frame, uint64_t timeStamp);
    size_t queueLimit() const;

    const int m_handle;
    std::shared_ptr<playcore::DisplayTarget> m_target;

    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;  // items queued, room made, stop
    std::deque<Item> m_queue;           // @GuardedBy m_queueMutex
    bool m_stop = false;                // @GuardedBy m_queueMutex
    bool m_busy = false;                // @GuardedBy m_queueMutex: an item is being handled
    bool m_skipToKey = false;           // @GuardedBy m_queueMutex: dropped input, wait for a key
    bool m_restart = false;             // @GuardedBy m_queueMutex: flushed, decoder to restart
    // Who waits on m_queueCv, so that a frame costs a wake-up only when one is needed.
    bool m_decoderWaiting = false;  // @GuardedBy m_queueMutex
    int m_pushWaiters = 0;          // @GuardedBy m_queueMutex
    int m_fluency = 3;              // @GuardedBy m_queueMutex
    // Audio format set by a pushing thread, taken over by the decode thread.
    playcore::AudioCodec m_formatCodec = playcore::AudioCodec::None;  // @GuardedBy m_queueMutex
    int m_formatRate = 0;                                             // @GuardedBy m_queueMutex
    int m_formatChannels = 0;                                         // @GuardedBy m_queueMutex
    bool m_formatChanged = false;                                     // @GuardedBy m_queueMutex

    std::mutex m_settingsMutex;
    playcore::Colour m_colour;  // @GuardedBy m_settingsMutex
    playcore::Region m_region;  // @GuardedBy m_settingsMutex

    std::mutex m_lastMutex;
    AVFrame* m_last = nullptr;  // @GuardedBy m_lastMutex: the last decoded picture

    std::mutex m_statsMutex;
    PlayChannelStats m_stats;  // @GuardedBy m_statsMutex

    // Decode thread only.
    std::unique_ptr<playcore::VideoDecoder> m_decoder;
    std::unique_ptr<playcore::PictureProcessor> m_pictures;
    std::unique_ptr<playcore::AudioOutput> m_audio;
    std::atomic<bool> m_soundWanted{false};
    std::thread m_thread;
    std::mutex m_closeMutex;  // one close at a time
};
