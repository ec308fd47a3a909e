// The stream-data callback on arbitrary packets: random types, lengths and
// frame-information bytes reach the engine's check and the recorder with a
// recording entry, a file size of 1 MiB and a fixed clock (one date folder).
// The files written are removed after each input.
//
// Input: records of [type][12 frame-information bytes][length, 2 bytes LE]
// [bytes]; a type with bit 7 set also toggles the recording entry.

#include <ftw.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/LocalRecorder.h"

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

struct Rig {
    std::string folder;
    CCtl engine{nullptr, CtlAdapterFactory{}};
    CLocalRecorder recorder;
    Rig() {
        char pattern[] = "/tmp/kq410-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) {
            std::abort();
        }
        folder = std::string(made) + "/";
        static std::string made_folder;
        made_folder = made;
        std::atexit([] { ::nftw(made_folder.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS); });
        recorder.SetRecordFolder(folder);
        recorder.SetFileSize(1);
        recorder.SetClock([] {
            SYSTEMTIME t{};
            t.wYear = 2024;
            t.wMonth = 5;
            t.wDay = 6;
            return t;
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    constexpr int kPlay = 501;
    rig->recorder.Add(0, kPlay, 1001, "10.0.0.5", 37777, 0);
    std::set<std::string> files;
    size_t at = 0;
    while (at + 15 <= size) {
        const uint8_t type = data[at];
        const uint8_t* info = data + at + 1;
        const size_t length = ORLEX::Bytes::loadLE16(data + at + 13);
        at += 15;
        const size_t n = std::min(length, size - at);
        const void* bytes = n > 0 ? data + at : nullptr;
        at += n;
        if ((type & 0x80) != 0 && !rig->recorder.Remove(kPlay)) {
            rig->recorder.Add(0, kPlay, 1001, "10.0.0.5", 37777, 0);
        }
        const int dataType = type & 0x7F;
        const uint8_t* frameInfo = (type & 0x40) != 0 ? nullptr : info;
        CCtl::OnRealData(kPlay, dataType, bytes, static_cast<uint32_t>(n), frameInfo, &rig->engine);
        rig->recorder.OnData(kPlay, dataType & 0x07, bytes, static_cast<unsigned>(n), frameInfo,
                             nullptr);
        const std::string file = rig->recorder.CurrentFile(kPlay);
        if (!file.empty()) {
            files.insert(file);
        }
    }
    rig->recorder.Remove(kPlay);
    rig->recorder.DropBuffer(kPlay);
    for (const std::string& f : files) {
        ::unlink(f.c_str());
    }
    return 0;
}
