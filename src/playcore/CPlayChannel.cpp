#include "playcore/CPlayChannel.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <SDL2/SDL_thread.h>

extern "C" {
#include <libavutil/frame.h>
}

#include "playcore/AudioOutput.h"
#include "playcore/PictureProcessor.h"
#include "playcore/SnapshotWriter.h"
#include "playcore/VideoDecoder.h"

using playcore::AudioCodec;
using playcore::VideoCodec;

namespace {

// Codec numbers of the audio format word: 4 is the device session's G.711 A-law; the
// others are the device frames' own codes.
AudioCodec audioCodecOf(unsigned code) {
    return code == 4 ? AudioCodec::G711A : playcore::audioCodecOfDeviceCode(static_cast<int>(code));
}

bool validFormat(AudioCodec codec, int rate, int channels) {
    return codec != AudioCodec::None && rate > 0 && rate <= 192000 && channels > 0 && channels <= 8;
}

}  // namespace

CPlayChannel::CPlayChannel(int handle, std::shared_ptr<playcore::DisplayTarget> target)
    : m_handle(handle),
      m_target(std::move(target)),
      m_decoder(new playcore::VideoDecoder),
      m_pictures(new playcore::PictureProcessor),
      m_audio(new playcore::AudioOutput) {
    m_thread = std::thread([this] {
        run();
        // SDL keeps per-thread state for a thread it did not start (the sound
        // output opens on this one); it is freed only when asked.
        SDL_TLSCleanup();
    });
}

CPlayChannel::~CPlayChannel() {
    close();
    av_frame_free(&m_last);
}

void CPlayChannel::close() {
    std::lock_guard<std::mutex> closeLock(m_closeMutex);
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_stop = true;
        m_queue.clear();
    }
    m_queueCv.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

size_t CPlayChannel::queueLimit() const {
    // Level 6 keeps about one second of 25 fps video waiting, level 0 seven.
    return 25 + static_cast<size_t>(6 - m_fluency) * 25;
}

bool CPlayChannel::enqueue(Item item, int waitMs) {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    if (m_stop) {
        return false;
    }
    const bool video = item.kind == Item::kVideo;
    if (video && m_skipToKey && !item.key) {
        std::lock_guard<std::mutex> s(m_statsMutex);
        ++m_stats.dropped;
        return false;
    }
    auto full = [&] { return m_queue.size() >= queueLimit(); };
    if (full() && waitMs > 0) {
        ++m_pushWaiters;
        m_queueCv.wait_for(lock, std::chrono::milliseconds(waitMs),
                           [&] { return m_stop || !full(); });
        --m_pushWaiters;
        if (m_stop) {
            return false;
        }
    }
    if (full()) {
        if (video) {
            // The picture would lag: drop it and go on at the next key frame.
            m_skipToKey = true;
            std::lock_guard<std::mutex> s(m_statsMutex);
            ++m_stats.dropped;
        }
        return false;
    }
    if (video && item.key) {
        m_skipToKey = false;
    }
    m_queue.push_back(std::move(item));
    const bool wake = m_decoderWaiting;
    lock.unlock();
    if (wake) {
        m_queueCv.notify_all();
    }
    return true;
}

bool CPlayChannel::pushVideo(const uint8_t* data, size_t length, uint64_t timeStamp, bool key,
                             VideoCodec codec, int waitMs) {
    if (!data || length == 0 || length > (64u << 20)) {
        return false;
    }
    Item item;
    item.kind = Item::kVideo;
    item.bytes.resize(length + playcore::VideoDecoder::kPadding, 0);
    std::memcpy(item.bytes.data(), data, length);
    item.bytes.resize(length);  // the padding stays allocated behind the frame
    item.timeStamp = timeStamp;
    item.key = key;
    item.codec = codec;
    {
        std::lock_guard<std::mutex> s(m_statsMutex);
        ++m_stats.videoIn;
        m_stats.keyFrames += key ? 1 : 0;
        m_stats.lastTimeStamp = timeStamp;
    }
    return enqueue(std::move(item), waitMs);
}

void CPlayChannel::pushFrame(const void* data, int length, uint64_t timeStamp, int kind) {
    if (data == nullptr || length <= 0) {
        return;
    }
    pushVideo(static_cast<const uint8_t*>(data), static_cast<size_t>(length), timeStamp, kind == 0,
              VideoCodec::Unknown, 0);
}

int CPlayChannel::initAudio(unsigned int format) {
    const int rate = static_cast<int>((format >> 4) & 0xFFFFF);
    const int channels = static_cast<int>(format & 0xF);
    return setAudioFormat(audioCodecOf(format >> 24), rate, channels) ? 0 : -1;
}

bool CPlayChannel::setAudioFormat(AudioCodec codec, int rate, int channels) {
    if (!validFormat(codec, rate, channels)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_formatCodec = codec;
    m_formatRate = rate;
    m_formatChannels = channels;
    m_formatChanged = true;
    return true;
}

bool CPlayChannel::pushAudioFrame(const uint8_t* data, size_t length) {
    if (!data || length == 0 || length > (1u << 20)) {
        return false;
    }
    Item item;
    item.kind = Item::kAudio;
    item.bytes.assign(data, data + length);
    {
        std::lock_guard<std::mutex> s(m_statsMutex);
        ++m_stats.audioIn;
        m_stats.audioBytes += length;
    }
    return enqueue(std::move(item), 0);
}

void CPlayChannel::pushAudio(const void* data, int length) {
    if (data == nullptr || length <= 0) {
        return;
    }
    pushAudioFrame(static_cast<const uint8_t*>(data), static_cast<size_t>(length));
}

void CPlayChannel::flush() {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();
        m_restart = true;
    }
    m_queueCv.notify_all();
}

void CPlayChannel::refresh() {
    Item item;
    item.kind = Item::kRefresh;
    enqueue(std::move(item), 0);
}

bool CPlayChannel::idle() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.empty() && !m_busy;
}

void CPlayChannel::setSound(bool on) {
    m_soundWanted = on;
}

bool CPlayChannel::sound() const {
    return m_soundWanted.load();
}

void CPlayChannel::setFluency(int level) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_fluency = std::min(6, std::max(0, level));
}

void CPlayChannel::setColour(const playcore::Colour& colour) {
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_colour = colour;
}

playcore::Colour CPlayChannel::colour() {
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return m_colour;
}

void CPlayChannel::setRegion(const playcore::Region& region) {
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_region = region;
}

void CPlayChannel::setDrawHook(playcore::DrawHook hook) {
    if (m_target) {
        m_target->setDrawHook(std::move(hook));
    }
}

PlayChannelStats CPlayChannel::stats() {
    PlayChannelStats s;
    {
        std::lock_guard<std::mutex> lock(m_statsMutex);
        s = m_stats;
    }
    return s;
}

int64_t CPlayChannel::videoFrames() {
    return static_cast<int64_t>(stats().videoIn);
}

int64_t CPlayChannel::keyFrames() {
    return static_cast<int64_t>(stats().keyFrames);
}

int64_t CPlayChannel::audioBytes() {
    return static_cast<int64_t>(stats().audioBytes);
}

int CPlayChannel::sampleRate() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_formatRate;
}

bool CPlayChannel::pictureSize(int* width, int* height) {
    std::lock_guard<std::mutex> lock(m_lastMutex);
    if (!m_last) {
        return false;
    }
    *width = m_last->width;
    *height = m_last->height;
    return true;
}

bool CPlayChannel::capture(const std::string& path, playcore::SnapshotFormat format) {
    AVFrame* frame = av_frame_alloc();
    if (!frame) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lastMutex);
        if (!m_last || av_frame_ref(frame, m_last) < 0) {
            av_frame_free(&frame);
            return false;
        }
    }
    std::vector<uint8_t> bgr;
    bool ok = playcore::PictureProcessor::toBgr(frame, &bgr) &&
              playcore::writeSnapshot(path, format, bgr, frame->width, frame->height);
    av_frame_free(&frame);
    return ok;
}

void CPlayChannel::show(const AVFrame* frame, uint64_t timeStamp) {
    if (!m_target) {
        return;
    }
    playcore::Region region;
    playcore::Colour colour;
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        region = m_region;
        colour = m_colour;
    }
    int width = 0, height = 0;
    m_target->size(&width, &height);
    playcore::Picture pic;
    if (m_pictures->process(frame, region, colour, width, height, &pic)) {
        pic.timeStamp = timeStamp;
        if (m_target->present(pic)) {
            std::lock_guard<std::mutex> s(m_statsMutex);
            ++m_stats.presented;
        }
    }
}

void CPlayChannel::decodeVideo(const Item& item) {
    bool shown = m_decoder->decode(item.bytes.data(), item.bytes.size(), item.key, item.codec,
                                   [&](AVFrame* f) {
                                       {
                                           std::lock_guard<std::mutex> lock(m_lastMutex);
                                           if (!m_last) {
                                               m_last = av_frame_alloc();
                                           }
                                           if (m_last) {
                                               av_frame_unref(m_last);
                                               av_frame_ref(m_last, f);
                                           }
                                       }
                                       {
                                           std::lock_guard<std::mutex> s(m_statsMutex);
                                           ++m_stats.decoded;
                                           m_stats.width = f->width;
                                           m_stats.height = f->height;
                                       }
                                       show(f, item.timeStamp);
                                   });
    if (!shown) {
        std::lock_guard<std::mutex> s(m_statsMutex);
        ++m_stats.dropped;
    }
}

void CPlayChannel::decodeAudio(const Item& item) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_formatChanged) {
            m_audio->setFormat(m_formatCodec, m_formatRate, m_formatChannels);
            m_formatChanged = false;
        }
    }
    m_audio->setSound(m_soundWanted);
    m_audio->decode(item.bytes.data(), item.bytes.size());
    std::lock_guard<std::mutex> s(m_statsMutex);
    m_stats.audioSamples = m_audio->samples();
    m_stats.audioPlayed = m_audio->played();
}

void CPlayChannel::run() {
    for (;;) {
        Item item;
        bool restart = false;
        bool have = false;
        bool wakePushers = false;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_busy = false;
            while (!m_stop && m_queue.empty() && !m_restart) {
                m_decoderWaiting = true;
                m_queueCv.wait(lock);
            }
            m_decoderWaiting = false;
            if (m_stop) {
                break;
            }
            restart = m_restart;
            m_restart = false;
            if (!m_queue.empty()) {
                item = std::move(m_queue.front());
                m_queue.pop_front();
                m_busy = have = true;
            }
            wakePushers = m_pushWaiters > 0;
        }
        if (wakePushers) {
            m_queueCv.notify_all();  // room for a waiting pusher
        }
        if (restart) {
            m_decoder->restart();
        }
        if (!have) {
            continue;
        }
        switch (item.kind) {
            case Item::kVideo:
                decodeVideo(item);
                break;
            case Item::kAudio:
                decodeAudio(item);
                break;
            case Item::kRefresh: {
                AVFrame* frame = nullptr;
                {
                    std::lock_guard<std::mutex> lock(m_lastMutex);
                    frame = m_last ? av_frame_clone(m_last) : nullptr;
                }
                if (frame) {
                    show(frame, 0);
                }
                av_frame_free(&frame);
                break;
            }
        }
    }
    // The audio device closes on the thread that opened it.
    m_audio.reset();
}
