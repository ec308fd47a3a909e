#include "platform/tessera/TesseraLibrary.h"

#include <chrono>
#include <cstdlib>

#include "platform/qxplayer/SurfaceTarget.h"
#include "playcore/CPlayManager.h"
#include "playcore/FrameCounterTarget.h"

namespace tessera {

namespace {

thread_local int t_lastError = SDK_ERR_NONE;

int mapStatus(int32_t status) {
    switch (status) {
        case wire::kOk:
            return SDK_ERR_NONE;
        case wire::kBadLogin:
            return SDK_ERR_PASSWORD;
        case wire::kNotSupported:
            return SDK_ERR_NOT_SUPPORTED;
        case wire::kBadRequest:
        case wire::kNoStream:
            return SDK_ERR_BAD_ARGUMENT;
        default:
            return SDK_ERR_DEVICE;
    }
}

}  // namespace

void setLastError(int err) {
    t_lastError = err;
}
int lastError() {
    return t_lastError;
}

TesseraLibrary& TesseraLibrary::instance() {
    static TesseraLibrary lib;
    return lib;
}

bool TesseraLibrary::init(fDisConnect cb, void* user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_initialised = true;
    m_disconnectCb = cb;
    m_disconnectUser = user;
    return true;
}

bool TesseraLibrary::initialised() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialised;
}

void TesseraLibrary::cleanup() {
    stopCapture();
    std::map<int32_t, std::shared_ptr<Login>> logins;
    std::map<int32_t, std::shared_ptr<Stream>> streams;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_initialised = false;
        logins.swap(m_logins);
        streams.swap(m_streams);
        m_finds.clear();
        m_messageCb = nullptr;
        m_disconnectCb = nullptr;
        m_reconnectCb = nullptr;
        m_soundHandle = 0;
    }
    for (auto& l : logins) {
        l.second->conn->close();
    }
    for (auto& s : streams) {
        endStream(s.second);
    }
}

void TesseraLibrary::setReconnect(fHaveReConnect cb, void* user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reconnectCb = cb;
    m_reconnectUser = user;
}

void TesseraLibrary::setMessageCallback(fMessageCallBack cb, void* user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messageCb = cb;
    m_messageUser = user;
}

int32_t TesseraLibrary::takeHandleLocked() {
    // Handles share one counter so a login id is never mistaken for a stream handle.
    if (++m_nextHandle <= 0) {
        m_nextHandle = 1;
    }
    return m_nextHandle;
}

int32_t TesseraLibrary::addLogin(std::shared_ptr<Login> login) {
    std::lock_guard<std::mutex> lock(m_mutex);
    login->id = takeHandleLocked();
    m_logins[login->id] = login;
    return login->id;
}

std::shared_ptr<Login> TesseraLibrary::login(int32_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_logins.find(id);
    return it == m_logins.end() ? nullptr : it->second;
}

std::shared_ptr<Login> TesseraLibrary::removeLogin(int32_t id) {
    std::shared_ptr<Login> login;
    std::vector<std::shared_ptr<Stream>> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_logins.find(id);
        if (it == m_logins.end()) {
            return nullptr;
        }
        login = it->second;
        m_logins.erase(it);
        for (auto s = m_streams.begin(); s != m_streams.end();) {
            if (s->second->loginId == id) {
                gone.push_back(s->second);
                s = m_streams.erase(s);
            } else {
                ++s;
            }
        }
    }
    for (auto& s : gone) {
        endStream(s);
    }
    return login;
}

int32_t TesseraLibrary::addStream(std::shared_ptr<Stream> s) {
    std::lock_guard<std::mutex> lock(m_mutex);
    s->handle = takeHandleLocked();
    s->deviceStreamId = static_cast<uint32_t>(s->handle);
    m_streams[s->handle] = s;
    return s->handle;
}

std::shared_ptr<Stream> TesseraLibrary::stream(int32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_streams.find(handle);
    return it == m_streams.end() ? nullptr : it->second;
}

std::shared_ptr<Stream> TesseraLibrary::removeStream(int32_t handle) {
    std::shared_ptr<Stream> s;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_streams.find(handle);
        if (it == m_streams.end()) {
            return nullptr;
        }
        s = it->second;
        m_streams.erase(it);
        if (m_soundHandle == handle) {
            m_soundHandle = 0;
        }
    }
    endStream(s);
    return s;
}

int32_t TesseraLibrary::addFind(std::shared_ptr<FindResult> f) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t handle = takeHandleLocked();
    m_finds[handle] = f;
    return handle;
}

std::shared_ptr<FindResult> TesseraLibrary::find(int32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_finds.find(handle);
    return it == m_finds.end() ? nullptr : it->second;
}

bool TesseraLibrary::removeFind(int32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finds.erase(handle) > 0;
}

int TesseraLibrary::request(int32_t loginId, uint16_t command, int32_t channel,
                            const std::string& payload, int waitMs, std::string* reply) {
    auto l = login(loginId);
    if (!l) {
        return SDK_ERR_BAD_ARGUMENT;
    }
    int32_t status = 0;
    std::string answer;
    int err = l->conn->request(command, channel, payload, waitMs, &status, &answer);
    if (err != SDK_ERR_NONE) {
        return err;
    }
    if (reply) {
        *reply = std::move(answer);
    }
    return mapStatus(status);
}

bool TesseraLibrary::setOption(const std::string& key, const std::string& value) {
    if (key == "audio.capture") {
        m_audioCapture = value != "0";
        return true;
    }
    if (key == "connect.timeout.ms") {
        int v = std::atoi(value.c_str());
        if (v <= 0) {
            return false;
        }
        m_connectTimeoutMs = v;
        return true;
    }
    return false;
}

int64_t TesseraLibrary::loginCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int64_t>(m_logins.size());
}

bool TesseraLibrary::openSound(int32_t playHandle) {
    std::shared_ptr<Stream> old, now;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_streams.find(playHandle);
        if (it == m_streams.end() || !it->second->channel) {
            return false;
        }
        now = it->second;
        auto was = m_streams.find(m_soundHandle);
        if (m_soundHandle != playHandle && was != m_streams.end()) {
            old = was->second;
        }
        m_soundHandle = playHandle;
    }
    if (old && old->channel) {
        old->channel->setSound(false);
    }
    now->channel->setSound(true);
    return true;
}

bool TesseraLibrary::closeSound() {
    std::shared_ptr<Stream> s;
    bool was;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        was = m_soundHandle != 0;
        auto it = m_streams.find(m_soundHandle);
        if (it != m_streams.end()) {
            s = it->second;
        }
        m_soundHandle = 0;
    }
    if (s && s->channel) {
        s->channel->setSound(false);
    }
    return was;
}

std::shared_ptr<Stream> TesseraLibrary::streamByDevice(int32_t loginId, uint32_t deviceStreamId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_streams.find(static_cast<int32_t>(deviceStreamId));
    if (it == m_streams.end() || it->second->loginId != loginId) {
        return nullptr;
    }
    return it->second;
}

void TesseraLibrary::deliverStream(const std::shared_ptr<Stream>& s, uint32_t type,
                                   const uint8_t* data, size_t len) {
    std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
    if (s->stopped) {
        return;
    }
    auto* bytes = const_cast<uint8_t*>(data);
    auto n = static_cast<uint32_t>(len);
    switch (s->kind) {
        case Stream::kLive:
            decode(*s, type, data, len);
            if (s->file && type != SDK_DATA_SYSTEM_HEADER) {
                std::fwrite(data, 1, len, s->file);
            }
            if (s->realCb) {
                s->realCb(s->handle, type, bytes, n, s->realUser);
            }
            break;
        case Stream::kPlayback:
            decode(*s, type, data, len);
            if (type != SDK_DATA_SYSTEM_HEADER) {
                s->done += n;
            }
            if (s->dataCb) {
                s->dataCb(s->handle, type, bytes, n, s->dataUser);
            }
            if (s->posCb) {
                s->posCb(s->handle, s->total, s->done, s->posUser);
            }
            break;
        case Stream::kDownload:
            // The stream description is not part of the recording.
            if (type == SDK_DATA_SYSTEM_HEADER) {
                break;
            }
            if (s->file) {
                std::fwrite(data, 1, len, s->file);
            }
            s->done += n;
            if (s->posCb) {
                s->posCb(s->handle, s->total, s->done, s->posUser);
            }
            break;
        case Stream::kTalk:
            if (s->audioCb) {
                s->audioCb(s->handle, reinterpret_cast<char*>(bytes), static_cast<int32_t>(n), 1,
                           s->audioUser);
            }
            break;
    }
}

void TesseraLibrary::decode(Stream& s, uint32_t type, const uint8_t* data, size_t len) {
    if (!s.channel || (type != SDK_DATA_VIDEO && type != SDK_DATA_AUDIO)) {
        return;
    }
    s.feeder->split(data, len, [&](const DH_FRAME_INFO& frame) {
        if (frame.type == 1 && frame.dataLength > 0) {
            ++s.videoFrames;
        }
        s.feeder->push(*s.channel, frame, 0);
    });
}

bool TesseraLibrary::openChannel(Stream& s, void* window) {
    std::shared_ptr<playcore::DisplayTarget> target;
    if (window) {
        target = std::make_shared<qxplayer::SurfaceTarget>(static_cast<HWND>(window));
    } else {
        target = std::make_shared<playcore::FrameCounterTarget>();
    }
    const int handle = CPlayManager::instance().openChannel(std::move(target));
    auto channel = CPlayManager::instance().channel(handle);
    if (!channel) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(s.cbMutex);
    s.feeder = std::make_unique<qxplayer::FrameFeeder>();
    s.channel = std::move(channel);
    s.playcoreHandle = handle;
    return true;
}

void TesseraLibrary::endStream(const std::shared_ptr<Stream>& s) {
    int handle = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
        s->stopped = true;
        if (s->file) {
            std::fclose(s->file);
            s->file = nullptr;
        }
        handle = s->playcoreHandle;
        s->playcoreHandle = 0;
    }
    // Decoding and display stop; the last picture stays for SDK_CapturePicture.
    if (handle != 0) {
        CPlayManager::instance().close(handle);
    }
}

void TesseraLibrary::onEvent(int32_t loginId, const wire::Header& h, const uint8_t* data,
                             size_t len) {
    if (h.command == wire::kStreamData && len >= 8) {
        auto s = streamByDevice(loginId, ORLEX::Bytes::loadLE32(data));
        if (s) {
            deliverStream(s, ORLEX::Bytes::loadLE32(data + 4), data + 8, len - 8);
        }
    } else if (h.command == wire::kStreamEnd && len >= 4) {
        auto s = streamByDevice(loginId, ORLEX::Bytes::loadLE32(data));
        if (s) {
            std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
            if (s->kind == Stream::kDownload && s->file) {
                std::fflush(s->file);
            }
            if (s->kind == Stream::kPlayback && s->posCb && !s->stopped) {
                // A final report with done == total tells the caller the playback ended.
                s->posCb(s->handle, s->total, s->total, s->posUser);
            }
        }
    } else if (h.command == wire::kAlarm && len >= 4) {
        fMessageCallBack cb;
        void* user;
        std::string ip;
        int32_t port;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            cb = m_messageCb;
            user = m_messageUser;
            auto it = m_logins.find(loginId);
            if (it == m_logins.end()) {
                return;
            }
            ip = it->second->ip;
            port = it->second->port;
        }
        if (cb) {
            std::string payload(reinterpret_cast<const char*>(data + 4), len - 4);
            cb(static_cast<int32_t>(ORLEX::Bytes::loadLE32(data)), loginId, &payload[0],
               static_cast<uint32_t>(payload.size()), &ip[0], port, user);
        }
    }
}

void TesseraLibrary::onClosed(int32_t loginId) {
    fMessageCallBack msgCb;
    void* msgUser;
    fDisConnect discCb;
    void* discUser;
    std::string ip;
    int32_t port;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_logins.find(loginId);
        if (it == m_logins.end() || !it->second->established) {
            return;
        }
        ip = it->second->ip;
        port = it->second->port;
        msgCb = m_messageCb;
        msgUser = m_messageUser;
        discCb = m_disconnectCb;
        discUser = m_disconnectUser;
    }
    // The login stays registered (its handle stays valid for SDK_Logout); its requests
    // now fail with SDK_ERR_DISCONNECTED.
    if (discCb) {
        discCb(loginId, &ip[0], port, discUser);
    }
    if (msgCb) {
        char none = 0;
        msgCb(SDK_MSG_DISCONNECT, loginId, &none, 0, &ip[0], port, msgUser);
    }
}

bool TesseraLibrary::startCapture() {
    if (!m_audioCapture) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_captureMutex);
    if (m_captureRun) {
        return true;
    }
    m_captureRun = true;
    m_capture = std::thread([this] { captureLoop(); });
    return true;
}

void TesseraLibrary::stopCapture() {
    std::lock_guard<std::mutex> lock(m_captureMutex);
    m_captureRun = false;
    if (!m_capture.joinable()) {
        return;
    }
    // A talk callback may stop the capture from the capture thread itself.
    if (m_capture.get_id() == std::this_thread::get_id()) {
        m_capture.detach();
    } else {
        m_capture.join();
    }
}

void TesseraLibrary::captureLoop() {
    // 20 ms of 8 kHz 16-bit silence per block.
    std::string block(320, '\0');
    while (m_captureRun) {
        std::vector<std::shared_ptr<Stream>> talks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto& s : m_streams) {
                if (s.second->kind == Stream::kTalk) {
                    talks.push_back(s.second);
                }
            }
        }
        for (auto& s : talks) {
            std::lock_guard<std::recursive_mutex> lock(s->cbMutex);
            if (!s->stopped && s->audioCb) {
                s->audioCb(s->handle, &block[0], static_cast<int32_t>(block.size()), 0,
                           s->audioUser);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace tessera
