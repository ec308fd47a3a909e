#include "browserctl/pages/network/FtpRecord.h"

#include <cstring>

namespace ftp {

namespace {

constexpr size_t kBlockOffsets[kTypes] = {4, 4 + kBlockSize};

struct Field {
    size_t offset;
    size_t width;
};
constexpr Field kEdited[] = {
    {kEnable, 4},           {kServer, kTextSize},   {kPort, 4},
    {kUser, kTextSize},     {kPassword, kTextSize}, {kAnonymous, 4},
    {kFolder, kFolderSize}, {kFileLength, 4},
};

}  // namespace

size_t FieldOffset(int type, size_t offset, size_t width, size_t recordSize) {
    if (type < 0 || type >= kTypes || offset + width > kBlockSize) {
        return 0;
    }
    const size_t at = kBlockOffsets[type] + offset;
    return at + width <= recordSize ? at : 0;
}

void PatchEditedFields(const uint8_t* shown, size_t shownSize, uint8_t* fresh, size_t freshSize) {
    if (!shown || !fresh) {
        return;
    }
    for (int type = 0; type < kTypes; ++type) {
        for (const Field& f : kEdited) {
            const size_t from = FieldOffset(type, f.offset, f.width, shownSize);
            const size_t to = FieldOffset(type, f.offset, f.width, freshSize);
            if (from != 0 && to != 0) {
                std::memcpy(fresh + to, shown + from, f.width);
            }
        }
    }
}

}  // namespace ftp
