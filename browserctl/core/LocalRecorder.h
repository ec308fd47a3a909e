#pragma once

// CLocalRecorder: local recording of live video to ".dav" files. It keeps,
// for every live play handle that delivered data, the packets since its last
// key frame (the pre-record buffer), and for every recording pane an entry
// with its open file. Files lie under
//   <record folder>/YYYY-MM-DD/<address>/<channel + 1>/hh_mm_ss.dav
// (local time when the file was opened; a name already taken gets "_1",
// "_2", ...) and hold the packets of types 1, 4 and 5 as the device library
// delivered them. A file starts with a complete group of pictures (started
// mid-group before the handle's first key frame, it waits for the next); a new
// file starts at the first key frame of another day or once the file holds
// the record file size (megabytes).
//
// Threads: OnData runs on device-library threads; everything else on the
// control's UI thread. Locks, always in this order: the recording-list lock,
// then (briefly, inside it) the size lock (file size and folder) and the
// pre-record lock; after the
// recording-list lock is released, the pre-record lock alone.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CommCtrl.h"

// A pre-record buffer holds at most this many bytes per play handle; above
// it the buffer is dropped and refilled from the next key frame.
constexpr size_t kPreRecordCap = 16u << 20;

// Kinds of pre-record chunks.
constexpr int kChunkKeyFrame = 1;
constexpr int kChunkVideo = 2;
constexpr int kChunkOther = 110;

// The record file size bounds (megabytes).
constexpr int kRecordFileSizeMin = 200;
constexpr int kRecordFileSizeMax = 1024;

class KQ410_API CLocalRecorder {
public:
    using Clock = std::function<SYSTEMTIME()>;

    // A recording that stopped by itself (a write failed): its pane, so the
    // UI thread can clear the pane's recording state.
    struct Stopped {
        int pane;
        int play;
        int login;
        int channel;
    };

    CLocalRecorder();
    ~CLocalRecorder();
    CLocalRecorder(const CLocalRecorder&) = delete;
    CLocalRecorder& operator=(const CLocalRecorder&) = delete;

    // The local time source (the tests' clock); the wall clock by default.
    // Set before any data flows.
    void SetClock(Clock clock);
    // The record file size in megabytes (under the size lock).
    void SetFileSize(int megabytes);
    int FileSize() const;
    // The writer's copy of the record folder ("/"-separated, with its
    // trailing "/"; under the size lock, so the callback never waits for
    // the SDK lock).
    void SetRecordFolder(const std::string& folder);
    std::string RecordFolder() const;

    // One stream packet of a live play handle (any thread). Types 1 (video,
    // frameInfo needed), 4 and 5 (audio) are recorded; every other type and
    // anything with no data or fewer than 2 bytes is ignored. A write that
    // falls short closes that recording: onStop is called with it (under no
    // lock of the recorder).
    void OnData(int play, int type, const void* data, unsigned length, const uint8_t* frameInfo,
                const std::function<void(const Stopped&)>& onStop);

    // A new entry for the pane (needs start, no file). False when the play
    // handle already has one.
    bool Add(int pane, int play, int login, const std::string& address, int port, int channel);
    // Closes the entry's file and removes the entry of this play handle;
    // false when it had none.
    bool Remove(int play);
    bool HasEntry(int play) const;
    // Frees the pre-record buffer of a play handle (its live video stopped).
    void DropBuffer(int play);
    // The path of the entry's open file ("" when none).
    std::string CurrentFile(int play) const;
    // Bytes in the play handle's pre-record buffer.
    size_t BufferedBytes(int play) const;

private:
    struct Entry;
    // A chunk of the pre-record buffer: its kind and where its copy lies in
    // the buffer's bytes (chunks lie back to back, in arrival order).
    struct Chunk {
        int kind;
        size_t offset;
        size_t length;
    };
    struct Buffer {
        std::vector<uint8_t> bytes;  // keeps its capacity from group to group
        std::vector<Chunk> chunks;
        // Filled from a key frame only: a new buffer (live video may start
        // mid-group) and one dropped at the cap wait for the next.
        bool waitForKey = true;
        bool capLogged = false;
    };

    // Opens the entry's next file; false on failure (the entry stays without one).
    bool OpenFile(Entry& e, const SYSTEMTIME& now);
    // True when the play handle's buffer starts at a key frame (pre-record lock).
    bool BufferHoldsAGroup(int play) const;
    // Writes bytes to the entry's file; false on a short write.
    static bool Write(Entry& e, const void* data, size_t length);

    Clock m_clock;

    mutable std::mutex m_listLock;
    std::vector<std::unique_ptr<Entry>> m_entries;  // @GuardedBy m_listLock

    mutable std::mutex m_sizeLock;
    int m_fileSize = 0;    // @GuardedBy m_sizeLock; megabytes
    std::string m_folder;  // @GuardedBy m_sizeLock

    mutable std::mutex m_bufferLock;
    std::unordered_map<int, Buffer> m_buffers;  // @GuardedBy m_bufferLock; by play handle
};

// Creates every folder along path ("/" separators; errors such as an
// existing folder are ignored). Paths of 1024 characters or more are refused.
KQ410_API void MakeDirs(const char* path);
