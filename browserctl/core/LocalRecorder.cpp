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
        if (file != nullptr) {
            std::fclose(file);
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
    if (std::fwrite(data, 1, length, e.file) != length || std::fflush(e.file) != 0) {
        return false;
    }
    e.written += static_cast<uint32_t>(length);
    return true;
}

CLocalRecorder::Buffer* CLocalRecorder::FindBuffer(int play) {
    for (Buffer& b : m_buffers) {
        if (b.play == play) {
            return &b;
        }
    }
    return nullptr;
}

const CLocalRecorder::Buffer* CLocalRecorder::FindBuffer(int play) const {
    for (const Buffer& b : m_buffers) {
        if (b.play == play) {
            return &b;
        }
    }
    return nullptr;
}

void CLocalRecorder::OnData(int play, int type, const void* data, unsigned length,
                            const uint8_t* frameInfo,
                            const std::function<void(const Stopped&)>& onStop) {
    if ((type != 1 && type != 4 && type != 5) || data == nullptr || length < 2 ||
        (type == 1 && frameInfo == nullptr)) {
        return;
    }
    const bool key = IsKeyFrame(type, frameInfo);
    const SYSTEMTIME now = m_clock();
    bool failed = false;
    Stopped stopped{};
    std::string failure;
    {
        std::lock_guard<std::mutex> listLock(m_listLock);
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [play](const std::unique_ptr<Entry>& e) { return e->play == play; });
        if (it != m_entries.end()) {
            Entry& e = **it;
            if (key && e.file != nullptr) {
                uint64_t limit = 0;
                {
                    std::lock_guard<std::mutex> sizeLock(m_sizeLock);
                    limit = static_cast<uint64_t>(std::max(m_fileSize, 0)) << 20;
                }
                const bool otherDay = e.start.wYear != now.wYear || e.start.wMonth != now.wMonth ||
                                      e.start.wDay != now.wDay;
                if (otherDay || e.written >= limit) {
                    std::fclose(e.file);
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
                        std::lock_guard<std::mutex> bufferLock(m_bufferLock);
                        if (const Buffer* b = FindBuffer(play)) {
                            for (const Chunk& c : b->chunks) {
                                if (!Write(e, c.bytes.data(), c.bytes.size())) {
                                    ok = false;
                                    break;
                                }
                            }
                        }
                    }
                }
                if (ok) {
                    ok = Write(e, data, length);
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
    Buffer* b = FindBuffer(play);
    if (b == nullptr) {
        m_buffers.emplace_back();
        b = &m_buffers.back();
        b->play = play;
    }
    if (key) {
        b->chunks.clear();
        b->bytes = 0;
        b->waitForKey = false;
    } else if (b->waitForKey) {
        return;
    }
    if (b->bytes + length > kPreRecordCap) {
        // A device that sends no key frame would grow the buffer without end.
        if (!b->capLogged) {
            ORLEX_LOG_WARNING("local recording: play handle " << play << " sent over "
                                                              << (kPreRecordCap >> 20)
                                                              << " MiB without a key frame");
            b->capLogged = true;
        }
        b->chunks.clear();
        b->bytes = 0;
        b->waitForKey = true;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    b->chunks.push_back(Chunk{key ? kChunkKeyFrame : (type == 1 ? kChunkVideo : kChunkOther),
                              std::vector<uint8_t>(bytes, bytes + length)});
    b->bytes += length;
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
    m_buffers.remove_if([play](const Buffer& b) { return b.play == play; });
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
    const Buffer* b = FindBuffer(play);
    return b != nullptr ? b->bytes : 0;
}
