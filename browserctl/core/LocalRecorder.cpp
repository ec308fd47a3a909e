#include "browserctl/core/LocalRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/core/LocalTime.h"

namespace {

constexpr size_t kMakeDirsMax = 1023;
// Names tried for one second before a file cannot be opened.
constexpr int kNameCandidates = 1000;
// Writes reach the file in blocks of this size.
constexpr size_t kFileBuffer = 256 * 1024;

bool IsKeyFrame(int type, const uint8_t* frameInfo) {
    return type == 1 && frameInfo != nullptr && frameInfo[1] == 0;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

void MakeDirs(const char* path) {
    if (path == nullptr) {
        return;
    }
    const size_t length = std::strlen(path);
    if (length > kMakeDirsMax) {
        return;
    }
    std::string part;
    for (size_t i = 0; i < length; ++i) {
        part.push_back(path[i]);
        if (path[i] == '/' && part.size() > 1) {
            (void)::mkdir(part.c_str(), 0777);
        }
    }
}

struct CLocalRecorder::Entry {
    int needsStart = 1;
    int pane = 0;
    int play = 0;
    int login = 0;
    char address[20] = {0};
    int port = 0;
    int channel = 0;
    FILE* file = nullptr;
    std::string path;
    SYSTEMTIME start{};
    uint32_t written = 0;
    ~Entry() {
        if (file != nullptr && std::fclose(file) != 0) {
            ORLEX_LOG_ERROR("local recording: closing " << path
                                                        << " failed: " << std::strerror(errno));
        }
    }
};

CLocalRecorder::CLocalRecorder() : m_clock(&GetLocalSystemTime) {}

CLocalRecorder::~CLocalRecorder() = default;

void CLocalRecorder::SetClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(&GetLocalSystemTime);
}

void CLocalRecorder::SetFileSize(int megabytes) {
    std::lock_guard<std::mutex> lock(m_sizeLock);
    m_fileSize = megabytes;
}

int CLocalRecorder::FileSize() const {
    std::lock_guard<std::mutex> lock(m_sizeLock);
    return m_fileSize;
}

void CLocalRecorder::SetRecordFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_sizeLock);
    m_folder = folder;
}

std::string CLocalRecorder::RecordFolder() const {
    std::lock_guard<std::mutex> lock(m_sizeLock);
    return m_folder;
}

bool CLocalRecorder::OpenFile(Entry& e, const SYSTEMTIME& now) {
    const std::string folder = RecordFolder();
    if (folder.empty()) {
        return false;
    }
    MakeDirs(folder.c_str());
    const std::string dir = Format("%s%04d-%02d-%02d/%s/%d/", folder.c_str(), now.wYear, now.wMonth,
                                   now.wDay, e.address, e.channel + 1);
    MakeDirs(dir.c_str());
    // Two files of one second would append to one another: a taken name
    // gets a number (the time stays at characters 0, 3 and 6).
    for (int n = 0; n < kNameCandidates; ++n) {
        const std::string name = n == 0 ? Format("%s%02d_%02d_%02d.dav", dir.c_str(), now.wHour,
                                                 now.wMinute, now.wSecond)
                                        : Format("%s%02d_%02d_%02d_%d.dav", dir.c_str(), now.wHour,
                                                 now.wMinute, now.wSecond, n);
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            ORLEX_LOG_WARNING("local recording: cannot open " << name << ": "
                                                              << std::strerror(errno));
            return false;
        }
        e.file = ::fdopen(fd, "ab+");
        if (e.file == nullptr) {
            ::close(fd);
            return false;
        }
        std::setvbuf(e.file, nullptr, _IOFBF, kFileBuffer);
        e.path = name;
        e.written = 0;
        e.start = now;
        e.start.wMilliseconds = 0;
        return true;
    }
    ORLEX_LOG_WARNING("local recording: every name of " << dir << " at this second is taken");
    return false;
}

bool CLocalRecorder::Write(Entry& e, const void* data, size_t length) {
    // Buffered: a failing write shows at the write that flushes.
    if (std::fwrite(data, 1, length, e.file) != length) {
        return false;
    }
    e.written += static_cast<uint32_t>(length);
    return true;
}

void CLocalRecorder::OnData(int play, int type, const void* data, unsigned length,
                            const uint8_t* frameInfo,
                            const std::function<void(const Stopped&)>& onStop) {
    if ((type != 1 && type != 4 && type != 5) || data == nullptr || length < 2 ||
        (type == 1 && frameInfo == nullptr)) {
        return;
    }
    const bool key = IsKeyFrame(type, frameInfo);
    bool failed = false;
    Stopped stopped{};
    std::string failure;
    {
        std::lock_guard<std::mutex> listLock(m_listLock);
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [play](const std::unique_ptr<Entry>& e) { return e->play == play; });
        if (it != m_entries.end()) {
            Entry& e = **it;
            // A file starts with a whole group of pictures: mid-group, only
            // once the buffer holds one from its key frame.
            if (type == 1 && e.needsStart != 0 && !key && !BufferHoldsAGroup(play)) {
                return;  // the buffer waits for that key frame too
            }
            // The local time matters only where a file may end or start.
            const bool fileEvent = type == 1 && (key || e.file == nullptr);
            const SYSTEMTIME now = fileEvent ? m_clock() : SYSTEMTIME{};
            if (key && e.file != nullptr) {
                uint64_t limit = 0;
                {
                    std::lock_guard<std::mutex> sizeLock(m_sizeLock);
                    limit = static_cast<uint64_t>(std::max(m_fileSize, 0)) << 20;
                }
                const bool otherDay = e.start.wYear != now.wYear || e.start.wMonth != now.wMonth ||
                                      e.start.wDay != now.wDay;
                if (otherDay || e.written >= limit) {
                    if (std::fclose(e.file) != 0) {
                        ORLEX_LOG_ERROR("local recording: closing "
                                        << e.path << " failed: " << std::strerror(errno));
                    }
                    e.file = nullptr;
                    e.written = 0;
                }
            }
            if (type == 1 && e.file == nullptr) {
                (void)OpenFile(e, now);
            }
            if (e.file != nullptr) {
                bool ok = true;
                if (type == 1 && e.needsStart != 0) {
                    e.needsStart = 0;
                    if (!key) {
                        // The chunks lie back to back: one write.
                        std::lock_guard<std::mutex> bufferLock(m_bufferLock);
                        auto b = m_buffers.find(play);
                        if (b != m_buffers.end() && !b->second.bytes.empty()) {
                            ok = Write(e, b->second.bytes.data(), b->second.bytes.size());
                        }
                    }
                }
                if (ok) {
                    ok = Write(e, data, length);
                }
                // Each group of pictures reaches the disk when the next begins.
                if (ok && key) {
                    ok = std::fflush(e.file) == 0;
                }
                if (!ok) {
                    failure = e.path + ": " + std::strerror(errno != 0 ? errno : EIO);
                    stopped = Stopped{e.pane, e.play, e.login, e.channel};
                    failed = true;
                    m_entries.erase(it);
                }
            }
        }
    }
    if (failed) {
        ORLEX_LOG_ERROR("local recording stopped: a write fell short on " << failure);
        if (onStop) {
            onStop(stopped);
        }
    }
    std::lock_guard<std::mutex> bufferLock(m_bufferLock);
    Buffer& b = m_buffers[play];
    if (key) {
        b.bytes.clear();
        b.chunks.clear();
        b.waitForKey = false;
    } else if (b.waitForKey) {
        return;
    }
    if (b.bytes.size() + length > kPreRecordCap) {
        // A device that sends no key frame would grow the buffer without end.
        if (!b.capLogged) {
            ORLEX_LOG_WARNING("local recording: play handle " << play << " sent over "
                                                              << (kPreRecordCap >> 20)
                                                              << " MiB without a key frame");
            b.capLogged = true;
        }
        b.bytes.clear();
        b.bytes.shrink_to_fit();
        b.chunks.clear();
        b.waitForKey = true;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    b.chunks.push_back(Chunk{key ? kChunkKeyFrame : (type == 1 ? kChunkVideo : kChunkOther),
                             b.bytes.size(), length});
    b.bytes.insert(b.bytes.end(), bytes, bytes + length);
}

bool CLocalRecorder::BufferHoldsAGroup(int play) const {
    std::lock_guard<std::mutex> bufferLock(m_bufferLock);
    auto b = m_buffers.find(play);
    return b != m_buffers.end() && !b->second.waitForKey && !b->second.bytes.empty();
}

bool CLocalRecorder::Add(int pane, int play, int login, const std::string& address, int port,
                         int channel) {
    std::lock_guard<std::mutex> lock(m_listLock);
    for (const auto& e : m_entries) {
        if (e->play == play) {
            return false;
        }
    }
    auto e = std::make_unique<Entry>();
    e->pane = pane;
    e->play = play;
    e->login = login;
    std::memcpy(e->address, address.data(), std::min(address.size(), sizeof e->address - 1));
    e->port = port;
    e->channel = channel;
    m_entries.push_back(std::move(e));
    return true;
}

bool CLocalRecorder::Remove(int play) {
    std::unique_ptr<Entry> removed;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [play](const std::unique_ptr<Entry>& e) { return e->play == play; });
        if (it == m_entries.end()) {
            return false;
        }
        removed = std::move(*it);
        m_entries.erase(it);
        // Closed under the lock: no packet of this handle is written half.
        removed.reset();
    }
    return true;
}

bool CLocalRecorder::HasEntry(int play) const {
    std::lock_guard<std::mutex> lock(m_listLock);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [play](const std::unique_ptr<Entry>& e) { return e->play == play; });
}

void CLocalRecorder::DropBuffer(int play) {
    std::lock_guard<std::mutex> lock(m_bufferLock);
    m_buffers.erase(play);
}

std::string CLocalRecorder::CurrentFile(int play) const {
    std::lock_guard<std::mutex> lock(m_listLock);
    for (const auto& e : m_entries) {
        if (e->play == play && e->file != nullptr) {
            return e->path;
        }
    }
    return {};
}

size_t CLocalRecorder::BufferedBytes(int play) const {
    std::lock_guard<std::mutex> lock(m_bufferLock);
    auto b = m_buffers.find(play);
    return b != m_buffers.end() ? b->second.bytes.size() : 0;
}
