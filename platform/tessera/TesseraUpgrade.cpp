#include "platform/tessera/TesseraUpgrade.h"

#include <cstdio>
#include <vector>

#include "platform/tessera/TesseraLibrary.h"

namespace tessera {

namespace {

// Size of one data frame of the file.
constexpr size_t kPiece = 64 * 1024;

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TesseraUpgrade::TesseraUpgrade(int32_t login, std::string path, uint64_t size, fUpgradeCallBack cb,
                               void* user)
    : loginId(login), m_path(std::move(path)), m_size(size), m_cb(cb), m_user(user) {}

TesseraUpgrade::~TesseraUpgrade() {
    close();
}

int TesseraUpgrade::begin() {
    if (m_begun.exchange(true)) {
        return SDK_ERR_BAD_ARGUMENT;
    }
    std::string payload;
    wire::appendU32(payload, static_cast<uint32_t>(m_size));
    payload += baseName(m_path);
    int err = TesseraLibrary::instance().request(loginId, wire::kUpgradeStart, 0, payload,
                                                 SDK_DEFAULT_WAIT_MS, nullptr);
    if (err != SDK_ERR_NONE) {
        return err;
    }
    std::lock_guard<std::mutex> lock(m_threadMutex);
    m_sender = std::thread([this] { sendLoop(); });
    return SDK_ERR_NONE;
}

void TesseraUpgrade::sendLoop() {
    auto& lib = TesseraLibrary::instance();
    FILE* f = std::fopen(m_path.c_str(), "rb");
    if (!f) {
        // The device answers an abort with a failure report on the login's thread.
        lib.post(loginId, wire::kUpgradeAbort, 0, std::string());
        return;
    }
    std::vector<char> piece(kPiece);
    uint64_t sent = 0;
    while (!m_stop && sent < m_size) {
        const size_t n = std::fread(piece.data(), 1, piece.size(), f);
        if (n == 0) {
            break;
        }
        if (!lib.post(loginId, wire::kUpgradeData, 0, std::string(piece.data(), n))) {
            break;
        }
        sent += n;
    }
    std::fclose(f);
    if (!m_stop && sent != m_size) {
        // The file changed under us: the device is told, and reports the failure. A lost
        // connection is reported by the reader when it ends.
        lib.post(loginId, wire::kUpgradeAbort, 0, std::string());
    }
}

void TesseraUpgrade::report(int32_t total, int32_t count) {
    std::lock_guard<std::recursive_mutex> lock(m_cbMutex);
    if (!m_closed && m_cb) {
        m_cb(handle, loginId, total, count, m_user);
    }
}

void TesseraUpgrade::close() {
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        if (m_sender.joinable()) {
            m_sender.join();
        }
    }
    std::lock_guard<std::recursive_mutex> lock(m_cbMutex);
    m_closed = true;
}

}  // namespace tessera
