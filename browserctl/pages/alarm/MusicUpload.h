#pragma once

// One upload of a music file to a device: the chosen file (opened once,
// read-only, checked before anything is sent), the two connection attempts
// (the device's own address and the fallback address, each on a worker), the
// upload by the first worker that connects, and the popup's bar and closing.
//
// The wire: header 1 (544 bytes, little-endian: 0xE0AF, code 0xFF07, 16 at 12,
// the file size at 16, the base name in the ANSI code page at 20 within 128
// bytes, zero-terminated), an answer of up to 544 bytes (not examined), the
// same header with code 0x2101, an answer, then the file in chunks of 4096
// bytes; after each chunk the bar gets sent x 100 / size (PBM_SETPOS).
//
// Rules: the first worker that connects claims the upload, cancels the other
// and takes the process-wide busy flag (one upload at a time in the process);
// without it the upload is refused. Connecting and each answer wait at most
// the time-out. When every worker has ended the popup gets one WM_CLOSE, so
// it closes on every path. Threads: Open, Start, Finish and the destructor on
// the UI thread; the workers only post to the popup and its bar.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinUser.h"

namespace pages::music {

struct UploadSettings {
    uint16_t port = 60007;        // music.port
    int timeoutMs = 5000;         // music.timeoutMs: connecting, and each answer
    std::string fallbackAddress;  // music.fallbackAddress (empty: none)
    // The settings (the fallback's default is 192.168.3.1).
    KQ410_API static UploadSettings FromConfig();
};

enum class FileCheck { Ok, Unopenable, NotRegular, TooLarge, NotMp3 };

enum class UploadResult { Uploaded, Failed, Refused };

class KQ410_API MusicUpload {
public:
    static constexpr size_t kHeaderBytes = 544;
    static constexpr size_t kChunkBytes = 4096;
    static constexpr size_t kNameBytes = 128;

    explicit MusicUpload(UploadSettings settings);
    ~MusicUpload();
    MusicUpload(const MusicUpload&) = delete;
    MusicUpload& operator=(const MusicUpload&) = delete;

    // Opens and checks the file (a regular file of at most 4 GiB - 1 bytes that
    // starts with an ID3 tag or an MPEG audio frame sync; an empty file passes).
    FileCheck Open(const std::string& path);
    uint32_t Size() const { return m_size; }
    // The header's name field (the base name in the ANSI code page, cut at a
    // character boundary to 127 bytes, zero-filled).
    const char* NameField() const { return m_name; }

    // Starts one worker per address (empty ones are skipped); they post the
    // bar's positions to bar and WM_CLOSE to popup once all have ended.
    void Start(HWND popup, HWND bar, const std::vector<std::string>& addresses);
    // Cancels what still runs, waits for the workers and gives the result.
    UploadResult Finish();

    // What the upload did (read after Finish): the chunk sizes sent, the bar positions.
    std::vector<size_t> Chunks() const;
    std::vector<int> Positions() const;

    // The process-wide busy flag is held (an upload runs).
    static bool Busy();

private:
    void Worker(size_t index, std::string address);
    bool Upload(int fd);
    void Ended();

    UploadSettings m_settings;
    int m_file = -1;
    uint32_t m_size = 0;
    char m_name[kNameBytes] = {};
    HWND m_popup = nullptr;
    HWND m_bar = nullptr;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_claimed{false};  // a worker connected and took the upload
    std::atomic<int> m_running{0};
    std::atomic<int> m_result{static_cast<int>(UploadResult::Failed)};
    mutable std::mutex m_lock;  // m_chunks, m_positions
    std::vector<size_t> m_chunks;
    std::vector<int> m_positions;
};

}  // namespace pages::music
