// The network service pages' own record code over records of any length: the
// FTP record's field places by type and the save's patch of the edited fields
// of both blocks into a fresh read. The input: two little-endian 16-bit
// lengths (shown, fresh), a type byte, then the bytes the records are cut from.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/network/FtpRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) {
        return 0;
    }
    size_t lengths[2] = {ORLEX::Bytes::loadLE16(data), ORLEX::Bytes::loadLE16(data + 2)};
    const int type = static_cast<int8_t>(data[4]);
    data += 5;
    size -= 5;
    std::vector<uint8_t> records[2];
    for (int r = 0; r < 2; ++r) {
        const size_t n = lengths[r] < size ? lengths[r] : size;
        records[r].assign(data, data + n);
        data += n;
        size -= n;
    }
    for (size_t offset : {ftp::kEnable, ftp::kServer, ftp::kFolder, ftp::kFileLength,
                          ftp::kBlockSize - 4, ftp::kBlockSize}) {
        const size_t at = ftp::FieldOffset(type, offset, 4, records[0].size());
        if (at != 0 && at + 4 > records[0].size()) {
            __builtin_trap();
        }
    }
    ftp::PatchEditedFields(records[0].empty() ? nullptr : records[0].data(), records[0].size(),
                           records[1].empty() ? nullptr : records[1].data(), records[1].size());
    return 0;
}
