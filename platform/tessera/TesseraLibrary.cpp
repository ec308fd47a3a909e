#include "platform/tessera/TesseraLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/tessera/TesseraReplies.h"
#include "platform/tessera/TesseraUpgrade.h"
#include "playcore/CPlayManager.h"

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

// The entry of a handle table, or null; the table's mutex held.
template <typename Table>
typename Table::mapped_type entryOf(const Table& table, int32_t handle) {
    auto it = table.find(handle);
    return it == table.end() ? nullptr : it->second;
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
    std::map<int32_t, std::shared_ptr<TesseraUpgrade>> upgrades;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_initialised = false;
        logins.swap(m_logins);
        streams.swap(m_streams);
        upgrades.swap(m_upgrades);
        m_finds.clear();
        m_configFiles.clear();
        m_messageCb = nullptr;
        m_disconnectCb = nullptr;
        m_reconnectCb = nullptr;
        m_drawCb = nullptr;
        m_soundHandle = 0;
        m_reconnectRun = false;
        m_reconnectCv.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(m_reconnectThreadMutex);
        if (m_reconnect.joinable()) {
            m_reconnect.join();
        }
    }
    for (auto& u : upgrades) {
        u.second->close();
    }
    for (auto& l : logins) {
        if (auto conn = l.second->connection()) {
            conn->close();
        }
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

void TesseraLibrary::setDrawCallback(fDrawCallBack cb, void* user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drawCb = cb;
    m_drawUser = user;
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
    return entryOf(m_logins, id);
}

std::shared_ptr<Login> TesseraLibrary::removeLogin(int32_t id) {
    std::shared_ptr<Login> login;
    std::vector<std::shared_ptr<Stream>> gone;
    std::vector<std::shared_ptr<TesseraUpgrade>> upgrades;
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
        for (auto u = m_upgrades.begin(); u != m_upgrades.end();) {
            if (u->second->loginId == id) {
                upgrades.push_back(u->second);
                u = m_upgrades.erase(u);
            } else {
                ++u;
            }
        }
    }
    for (auto& u : upgrades) {
        u->close();
    }
    for (auto& s : gone) {
        endStream(s);
    }
    return login;
}

int TesseraLibrary::connectLogin(const std::shared_ptr<Login>& login, SDK_DEVICEINFO* info) {
    int err = SDK_ERR_NONE;
    auto conn = TesseraConnection::connect(login->ip, login->port, connectTimeoutMs(), &err);
    if (!conn) {
        return err;
    }
    const int32_t id = login->id;
    conn->start([id](const wire::Header& h, const uint8_t* d,
                     size_t n) { TesseraLibrary::instance().onEvent(id, h, d, n); },
                [id] { TesseraLibrary::instance().onClosed(id); });
    std::string payload(wire::kUserField + wire::kPasswordField, '\0');
    login->user.copy(&payload[0], wire::kUserField - 1);
    login->password.copy(&payload[wire::kUserField], wire::kPasswordField - 1);
    int32_t status = 0;
    std::string reply;
    err = conn->request(wire::kLogin, 0, payload, SDK_DEFAULT_WAIT_MS, &status, &reply);
    if (err == SDK_ERR_NONE) {
        err = mapStatus(status);
    }
    SDK_DEVICEINFO got{};
    if (err == SDK_ERR_NONE && !replies::deviceInfo(reply, &got)) {
        err = SDK_ERR_DEVICE;
    }
    if (err != SDK_ERR_NONE) {
        conn->close();
        return err;
    }
    if (info) {
        *info = got;
    }
    login->setConnection(std::move(conn));
    return SDK_ERR_NONE;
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
    return entryOf(m_streams, handle);
}

int32_t TesseraLibrary::addUpgrade(std::shared_ptr<TesseraUpgrade> u) {
    std::lock_guard<std::mutex> lock(m_mutex);
    u->handle = takeHandleLocked();
    m_upgrades[u->handle] = u;
    return u->handle;
}

std::shared_ptr<TesseraUpgrade> TesseraLibrary::upgrade(int32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return entryOf(m_upgrades, handle);
}

std::shared_ptr<TesseraUpgrade> TesseraLibrary::removeUpgrade(int32_t handle) {
    std::shared_ptr<TesseraUpgrade> u;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_upgrades.find(handle);
        if (it == m_upgrades.end()) {
            return nullptr;
        }
        u = it->second;
        m_upgrades.erase(it);
    }
    u->close();
    return u;
}

int32_t TesseraLibrary::addConfigFile() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t handle = takeHandleLocked();
    m_configFiles[handle] = true;
    return handle;
}

bool TesseraLibrary::removeConfigFile(int32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_configFiles.erase(handle) > 0;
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
    return entryOf(m_finds, handle);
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
    auto conn = l->connection();
    if (!conn || l->lost) {
        return SDK_ERR_DISCONNECTED;
    }
    int32_t status = 0;
    std::string answer;
    int err = conn->request(command, channel, payload, waitMs, &status, &answer);
    if (err != SDK_ERR_NONE) {
        return err;
    }
    if (reply) {
        *reply = std::move(answer);
    }
    return mapStatus(status);
}

bool TesseraLibrary::post(int32_t loginId, uint16_t command, int32_t channel,
                          const std::string& payload) {
    auto l = login(loginId);
    auto conn = l ? l->connection() : nullptr;
    return conn && !l->lost && conn->post(command, channel, payload);
}

bool TesseraLibrary::setOption(const std::string& key, const std::string& value) {
    if (key == "audio.capture") {
        m_audioCapture = value != "0";
        return true;
    }
    if (key == "call.journal") {
        m_journal.setEnabled(value == "1");
        return true;
    }
    std::atomic<int>* millis = key == "connect.timeout.ms"      ? &m_connectTimeoutMs
                               : key == "reconnect.interval.ms" ? &m_reconnectIntervalMs
                                                                : nullptr;
    if (!millis) {
        return false;
    }
    const int v = std::atoi(value.c_str());
    if (v <= 0) {
        return false;
    }
    *millis = v;
    m_reconnectCv.notify_all();
    return true;
}

void TesseraLibrary::setNetParam(const SDK_NETPARAM& param) {
    if (param.connectTimeMs > 0) {
        m_connectTimeoutMs = param.connectTimeMs;
    }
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
        if (it == m_streams.end() || !it->second->playChannel) {
            return false;
        }
        now = it->second;
        auto was = m_streams.find(m_soundHandle);
        if (m_soundHandle != playHandle && was != m_streams.end()) {
            old = was->second;
        }
        m_soundHandle = playHandle;
    }
    if (old && old->playChannel) {
        old->playChannel->setSound(false);
    }
    now->playChannel->setSound(true);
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
    if (s && s->playChannel) {
        s->playChannel->setSound(false);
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
    if (type != SDK_DATA_SYSTEM_HEADER) {
        s->meter.add(n);
    }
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
    if (type == SDK_DATA_SYSTEM_HEADER) {
        if (s.packetCb) {
            s.packetCb(s.handle, SDK_PACKET_HEADER, data, static_cast<uint32_t>(len), nullptr,
                       s.packetUser);
        }
        return;
    }
    if (type != SDK_DATA_VIDEO && type != SDK_DATA_AUDIO) {
        return;
    }
    // Each data event is one device frame: its header says what the packet is.
    SDK_FRAMEINFO info{};
    if (replies::frameInfo(data, len, s.lastVideo, &info)) {
        if (info.mediaType == 0) {
            s.lastVideo = info;
            if (info.frameType == 0) {
                s.haveKey = true;
                s.sinceKey = 0;
            } else {
                ++s.sinceKey;
            }
        }
        if (s.packetCb) {
            const int32_t kind = info.mediaType == 0     ? SDK_PACKET_VIDEO
                                 : info.encodeType == 22 ? SDK_PACKET_AUDIO_ULAW
                                                         : SDK_PACKET_AUDIO_ALAW;
            s.packetCb(s.handle, kind, data, static_cast<uint32_t>(len),
                       reinterpret_cast<const uint8_t*>(&info), s.packetUser);
        }
    }
    if (!s.playChannel) {
        return;
    }
    s.feeder->split(data, len, [&](const DH_FRAME_INFO& frame) {
        if (frame.type == 1 && frame.dataLength > 0) {
            ++s.videoFrames;
            // Lowered decode effort: the pictures between key frames are left out.
            if (s.keyFramesOnly && frame.subType != 0) {
                return;
            }
        }
        s.feeder->push(*s.playChannel, frame, 0);
    });
}

bool TesseraLibrary::openChannel(Stream& s, void* window) {
    auto view = std::make_shared<StreamView>(window);
    const int handle = CPlayManager::instance().openChannel(view);
    auto channel = CPlayManager::instance().channel(handle);
    if (!channel) {
        return false;
    }
    // Frames a handle may hold: more frames, a deeper queue (fluency level 6 .. 0).
    const int frames = m_playBufFrames.load();
    if (frames > 0) {
        channel->setFluency(std::max(0, 6 - frames / 7));
    }
    std::lock_guard<std::recursive_mutex> lock(s.cbMutex);
    s.feeder = std::make_unique<qxplayer::FrameFeeder>();
    s.view = std::move(view);
    s.playChannel = std::move(channel);
    s.playcoreHandle = handle;
    return true;
}

void TesseraLibrary::attachDrawHook(Stream& s) {
    // The handle is known once the stream is registered.
    const int32_t handle = s.handle;
    s.playChannel->setDrawHook(
        [handle](void* dc) { TesseraLibrary::instance().onPictureShown(handle, dc); });
}

void TesseraLibrary::onPictureShown(int32_t handle, void* dc) {
    fDrawCallBack draw;
    void* drawUser;
    std::shared_ptr<Stream> s;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        draw = m_drawCb;
        drawUser = m_drawUser;
        auto it = m_streams.find(handle);
        if (it != m_streams.end()) {
            s = it->second;
        }
    }
    if (!s) {
        return;
    }
    if (draw) {
        draw(s->loginId, handle, dc, drawUser);
    }
    fPlayNotify notify = nullptr;
    void* user = nullptr;
    {
        std::lock_guard<std::mutex> lock(s->notifyMutex);
        if (s->notifyCb && !s->firstShown) {
            s->firstShown = true;
            notify = s->notifyCb;
            user = s->notifyUser;
        }
    }
    // Outside the lock: the control's callback sends to its UI thread, which may be setting
    // this stream's options at that moment.
    if (notify) {
        notify(handle, 1, 0, 0, 0, user);
    }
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
    {
        std::lock_guard<std::mutex> lock(s->notifyMutex);
        s->notifyCb = nullptr;
    }
    // Decoding and display stop; the last picture stays for SDK_CapturePicture.
    if (handle != 0) {
        CPlayManager::instance().close(handle);
    }
}

void TesseraLibrary::onEvent(int32_t loginId, const wire::Header& h, const uint8_t* data,
                             size_t len) {
    switch (h.command) {
        case wire::kStreamData: {
            replies::StreamData d;
            if (replies::streamData(data, len, &d)) {
                if (auto s = streamByDevice(loginId, d.streamId)) {
                    deliverStream(s, d.type, d.bytes, d.length);
                }
            }
            return;
        }
        case wire::kStreamEnd: {
            uint32_t id = 0;
            auto s = replies::streamEnd(data, len, &id) ? streamByDevice(loginId, id) : nullptr;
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
            return;
        }
        case wire::kAlarm:
            onAlarm(loginId, data, len);
            return;
        case wire::kAnalysis:
            onAnalysis(loginId, data, len);
            return;
        case wire::kUpgradeProgress:
            onUpgradeProgress(loginId, data, len);
            return;
        default:
            return;
    }
}

void TesseraLibrary::onAlarm(int32_t loginId, const uint8_t* data, size_t len) {
    replies::Alarm a;
    if (!replies::alarm(data, len, &a)) {
        return;
    }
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
        // The callback gets a copy it may write into; a zero-length payload still has a byte.
        std::string payload(reinterpret_cast<const char*>(a.payload), a.length);
        payload.push_back('\0');
        cb(static_cast<int32_t>(a.type), loginId, &payload[0], static_cast<uint32_t>(a.length),
           &ip[0], port, user);
    }
}

void TesseraLibrary::onAnalysis(int32_t loginId, const uint8_t* data, size_t len) {
    uint32_t channel = 0;
    int32_t v[3];
    if (!replies::analysis(data, len, &channel, v)) {
        return;
    }
    std::vector<std::shared_ptr<Stream>> targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& s : m_streams) {
            if (s.second->loginId == loginId && s.second->kind == Stream::kLive &&
                static_cast<uint32_t>(s.second->channel) == channel) {
                targets.push_back(s.second);
            }
        }
    }
    for (auto& s : targets) {
        fPlayNotify notify;
        void* user;
        {
            std::lock_guard<std::mutex> lock(s->notifyMutex);
            notify = s->notifyCb;
            user = s->notifyUser;
        }
        if (notify) {
            notify(s->handle, 0, v[0], v[1], v[2], user);
        }
    }
}

void TesseraLibrary::onUpgradeProgress(int32_t loginId, const uint8_t* data, size_t len) {
    int32_t total = 0, count = 0;
    if (!replies::upgradeProgress(data, len, &total, &count)) {
        return;
    }
    // The device serves one upgrade at a time: the login's begun one.
    std::vector<std::shared_ptr<TesseraUpgrade>> targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& u : m_upgrades) {
            if (u.second->loginId == loginId && u.second->begun()) {
                targets.push_back(u.second);
            }
        }
    }
    for (auto& u : targets) {
        u->report(total, count);
    }
}

void TesseraLibrary::onClosed(int32_t loginId) {
    fMessageCallBack msgCb;
    void* msgUser;
    fDisConnect discCb;
    void* discUser;
    std::string ip;
    int32_t port;
    std::vector<std::shared_ptr<TesseraUpgrade>> upgrades;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_logins.find(loginId);
        if (it == m_logins.end() || !it->second->established || it->second->lost) {
            return;
        }
        it->second->lost = true;
        ip = it->second->ip;
        port = it->second->port;
        msgCb = m_messageCb;
        msgUser = m_messageUser;
        discCb = m_disconnectCb;
        discUser = m_disconnectUser;
        for (auto& u : m_upgrades) {
            if (u.second->loginId == loginId && u.second->begun()) {
                upgrades.push_back(u.second);
            }
        }
    }
    // The login stays registered (its handle stays valid for SDK_Logout); its requests
    // now fail with SDK_ERR_DISCONNECTED until it is logged in again.
    for (auto& u : upgrades) {
        u->report(0, SDK_UPGRADE_LOST);
    }
    if (discCb) {
        discCb(loginId, &ip[0], port, discUser);
    }
    if (msgCb) {
        char none = 0;
        msgCb(SDK_MSG_DISCONNECT, loginId, &none, 0, &ip[0], port, msgUser);
    }
    startReconnectThread();
}

void TesseraLibrary::startReconnectThread() {
    std::lock_guard<std::mutex> threadLock(m_reconnectThreadMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_initialised) {
            return;
        }
        if (m_reconnectRun) {
            m_reconnectCv.notify_all();
            return;
        }
        m_reconnectRun = true;
    }
    // A previous thread that found nothing left to do has ended; take its place.
    if (m_reconnect.joinable()) {
        m_reconnect.join();
    }
    m_reconnect = std::thread([this] { reconnectLoop(); });
}

void TesseraLibrary::reconnectLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_reconnectRun) {
        m_reconnectCv.wait_for(lock, std::chrono::milliseconds(m_reconnectIntervalMs.load()));
        if (!m_reconnectRun) {
            break;
        }
        std::vector<std::shared_ptr<Login>> lost;
        for (auto& l : m_logins) {
            if (l.second->lost) {
                lost.push_back(l.second);
            }
        }
        if (lost.empty()) {
            m_reconnectRun = false;
            break;
        }
        lock.unlock();
        for (auto& l : lost) {
            auto old = l->connection();
            if (connectLogin(l, nullptr) != SDK_ERR_NONE) {
                continue;
            }
            std::shared_ptr<TesseraConnection> fresh = l->connection();
            fHaveReConnect cb = nullptr;
            void* user = nullptr;
            bool registered;
            bool alive;
            {
                std::lock_guard<std::mutex> relock(m_mutex);
                // A logout while we logged in again: the new connection goes too.
                registered = m_logins.count(l->id) > 0 && m_reconnectRun;
                // A new connection the device ended already was not reported (the login
                // was still lost): the login stays lost and is tried again.
                alive = registered && fresh->alive();
                if (alive) {
                    l->lost = false;
                    cb = m_reconnectCb;
                    user = m_reconnectUser;
                }
            }
            if (old) {
                old->close();
            }
            if (!registered) {
                fresh->close();
                continue;
            }
            if (!alive) {
                continue;
            }
            ++reconnects;
            if (l->listening) {
                request(l->id, wire::kListenStart, 0, std::string(), SDK_DEFAULT_WAIT_MS, nullptr);
            }
            if (cb) {
                std::string ip = l->ip;
                cb(l->id, &ip[0], l->port, user);
            }
        }
        lock.lock();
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
