// The music file list of a broadcast-music device (command 113, 1028 bytes: a
// word not used, then 16 names of 64 bytes, zero-terminated; the list ends at
// the first empty name). A write of the record names the file to delete in its
// first slot; uploads add names at the end. The list is kept without gaps.

#include <algorithm>
#include <cstring>

#include "tools/devsim/RecordStore.h"

namespace devsim {

namespace {

constexpr uint32_t kMusicList = 113;
constexpr size_t kListBytes = 1028;
constexpr size_t kNamesAt = 4;
constexpr size_t kNameBytes = 64;
constexpr int kSlots = 16;

std::string NameAt(const std::string& list, int slot) {
    const char* p = list.data() + kNamesAt + kNameBytes * slot;
    return std::string(p, strnlen(p, kNameBytes));
}

}  // namespace

bool RecordStore::isMusicList(Space space, uint32_t number) {
    return space == Space::kConfig && number == kMusicList;
}

RecordStore::Result RecordStore::deleteMusicFile(const std::string& bytes) {
    if (bytes.size() != kListBytes) {
        return kWrongSize;
    }
    const std::string name = NameAt(bytes, 0);
    std::string list = storedOr(key(Space::kConfig, kMusicList, -1), kListBytes);
    list.resize(kListBytes, '\0');
    std::string kept(kListBytes, '\0');
    std::copy(list.begin(), list.begin() + kNamesAt, kept.begin());
    int out = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string n = NameAt(list, slot);
        if (n.empty()) {
            break;
        }
        if (n != name) {
            std::copy(n.begin(), n.end(), kept.begin() + kNamesAt + kNameBytes * out++);
        }
    }
    return put(Space::kConfig, kMusicList, -1, kept);
}

bool RecordStore::addMusicFile(const std::string& name) {
    const std::string n = name.substr(0, std::min(name.find('\0'), kNameBytes - 1));
    if (n.empty()) {
        return false;
    }
    std::string list = storedOr(key(Space::kConfig, kMusicList, -1), kListBytes);
    list.resize(kListBytes, '\0');
    for (int slot = 0; slot < kSlots; ++slot) {
        if (NameAt(list, slot).empty()) {
            std::copy(n.begin(), n.end(), list.begin() + kNamesAt + kNameBytes * slot);
            return put(Space::kConfig, kMusicList, -1, list) == kOk;
        }
    }
    return false;
}

}  // namespace devsim

namespace devsim {

bool RecordStore::musicListFull() const {
    std::string list = storedOr(key(Space::kConfig, kMusicList, -1), kListBytes);
    list.resize(kListBytes, '\0');
    return !NameAt(list, kSlots - 1).empty();
}

}  // namespace devsim
