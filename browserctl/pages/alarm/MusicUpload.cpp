#include "browserctl/pages/alarm/MusicUpload.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "bedrock/ByteOrder.h"
#include "bedrock/Config.h"
#include "bedrock/Logging.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "platform/mfc/CommCtrl.h"

namespace pages::music {

namespace {

// One upload at a time in the process (taken with an atomic test-and-set).
std::atomic<bool> g_busy{false};

constexpr uint16_t kMagic = 0xE0AF;
constexpr uint16_t kFileCode = 0xFF07;
constexpr uint16_t kDataCode = 0x2101;
constexpr int kSliceMs = 50;

bool LooksLikeMp3(const uint8_t* start, ssize_t n) {
    if (n >= 3 && start[0] == 'I' && start[1] == 'D' && start[2] == '3') {
        return true;
    }
    return n >= 2 && start[0] == 0xFF && (start[1] & 0xE0) == 0xE0;
}

bool SendAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}

// Up to one header's bytes of the answer (its content is not examined); false
// on an error, a close or the time-out.
bool Answer(int fd) {
    uint8_t answer[MusicUpload::kHeaderBytes];
    for (;;) {
        const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n > 0;
    }
}

}  // namespace

UploadSettings UploadSettings::FromConfig() {
    UploadSettings s;
    s.port =
        static_cast<uint16_t>(std::clamp(ORLEX::Config::getInt("music.port", 60007), 1, 65535));
    s.timeoutMs = std::clamp(ORLEX::Config::getInt("music.timeoutMs", 5000), 100, 60000);
    s.fallbackAddress = ORLEX::Config::getString("music.fallbackAddress", "192.168.3.1");
    return s;
}

MusicUpload::MusicUpload(UploadSettings settings) : m_settings(std::move(settings)) {}

MusicUpload::~MusicUpload() {
    Finish();
    if (m_file >= 0) {
        ::close(m_file);
    }
}

bool MusicUpload::Busy() {
    return g_busy.load();
}

FileCheck MusicUpload::Open(const std::string& path) {
    // Non-blocking, so that a pipe cannot hold the page; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return FileCheck::Unopenable;
    }
    struct stat st {};
    FileCheck check = FileCheck::Ok;
    uint8_t start[3] = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        check = FileCheck::NotRegular;
    } else if (static_cast<uint64_t>(st.st_size) > UINT32_MAX) {
        check = FileCheck::TooLarge;
    } else if (st.st_size > 0 && !LooksLikeMp3(start, ::pread(fd, start, sizeof start, 0))) {
        check = FileCheck::NotMp3;
    }
    if (check != FileCheck::Ok) {
        ::close(fd);
        return check;
    }
    m_file = fd;
    m_size = static_cast<uint32_t>(st.st_size);
    const size_t slash = path.rfind('/');
    CStringToAnsi(m_name, sizeof m_name,
                  CString(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str()));
    return FileCheck::Ok;
}

void MusicUpload::Start(HWND popup, HWND bar, const std::vector<std::string>& addresses) {
    m_popup = popup;
    m_bar = bar;
    std::vector<std::string> targets;
    for (const std::string& a : addresses) {
        if (!a.empty() && std::find(targets.begin(), targets.end(), a) == targets.end()) {
            targets.push_back(a);
        }
    }
    if (m_file < 0 || targets.empty()) {
        ::PostMessage(m_popup, WM_CLOSE, 0, 0);
        return;
    }
    m_running = static_cast<int>(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        m_workers.emplace_back([this, i, address = targets[i]] { Worker(i, address); });
    }
}

UploadResult MusicUpload::Finish() {
    m_cancel = true;
    for (std::thread& t : m_workers) {
        t.join();
    }
    m_workers.clear();
    return static_cast<UploadResult>(m_result.load());
}

std::vector<size_t> MusicUpload::Chunks() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_chunks;
}

std::vector<int> MusicUpload::Positions() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_positions;
}

void MusicUpload::Worker(size_t /*index*/, std::string address) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_settings.port);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool connected = false;
    if (fd >= 0 && ::inet_pton(AF_INET, address.c_str(), &to.sin_addr) == 1) {
        const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        connected = r == 0;
        const bool pending = r != 0 && errno == EINPROGRESS;
        // Wait in slices, so that the sibling's claim or a cancel ends the wait.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.timeoutMs);
        while (pending && !m_cancel && !m_claimed && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kSliceMs) > 0) {
                int error = 0;
                socklen_t length = sizeof error;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                connected = error == 0;
                break;
            }
        }
    }
    if (connected && !m_cancel && !m_claimed.exchange(true)) {
        if (g_busy.exchange(true)) {
            ORLEX_LOG_WARNING("music upload refused: another upload runs");
            m_result = static_cast<int>(UploadResult::Refused);
        } else {
            const bool ok = Upload(fd);
            m_result = static_cast<int>(ok ? UploadResult::Uploaded : UploadResult::Failed);
            g_busy = false;
            ORLEX_LOG_INFO("music upload to " << address << (ok ? " done" : " failed"));
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    Ended();
}

bool MusicUpload::Upload(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    timeval wait{m_settings.timeoutMs / 1000, (m_settings.timeoutMs % 1000) * 1000};
    if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0) {
        return false;
    }
    uint8_t header[kHeaderBytes] = {};
    ORLEX::Bytes::storeLE16(header, kMagic);
    ORLEX::Bytes::storeLE16(header + 2, kFileCode);
    ORLEX::Bytes::storeLE32(header + 12, 16);
    ORLEX::Bytes::storeLE32(header + 16, m_size);
    std::copy(m_name, m_name + kNameBytes, header + 20);
    if (!SendAll(fd, header, sizeof header) || !Answer(fd)) {
        return false;
    }
    ORLEX::Bytes::storeLE16(header + 2, kDataCode);
    if (!SendAll(fd, header, sizeof header) || !Answer(fd)) {
        return false;
    }
    uint64_t sent = 0;
    uint8_t chunk[kChunkBytes];
    while (sent < m_size && !m_cancel) {
        const ssize_t n = ::read(m_file, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || !SendAll(fd, chunk, static_cast<size_t>(n))) {
            break;
        }
        sent += static_cast<uint64_t>(n);
        const int position = static_cast<int>(sent * 100 / m_size);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_chunks.push_back(static_cast<size_t>(n));
            m_positions.push_back(position);
        }
        ::PostMessage(m_bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
    return sent == m_size;
}

void MusicUpload::Ended() {
    if (--m_running == 0) {
        ::PostMessage(m_popup, WM_CLOSE, 0, 0);
    }
}

}  // namespace pages::music
