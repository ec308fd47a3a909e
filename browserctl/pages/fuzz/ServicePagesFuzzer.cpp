// The network service pages' own record code over records of any length: the
// FTP record's field places by type and the save's patch of the edited fields
// of both blocks into a fresh read; the IP filter's lists with the device's
// counts, stored back into the other record; the GB28181 position's doubles
// and their texts, and the port kept as text. The input: two little-endian
// 16-bit lengths (shown, fresh), a type byte, then the bytes the records are
// cut from.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/network/FtpRecord.h"
#include "browserctl/pages/network/IpFilterRecord.h"
#include "browserctl/pages/platform/GbRecords.h"

namespace {

uint8_t* DataOf(std::vector<uint8_t>& r) {
    return r.empty() ? nullptr : r.data();
}

void IpLists(std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
    for (int list = -1; list <= 2; ++list) {
        const std::vector<uint32_t> a = ipfilter::ListAddresses(DataOf(from), from.size(), list);
        if (a.size() > static_cast<size_t>(ipfilter::kSlots) ||
            (list != 0 && list != 1 && !a.empty())) {
            __builtin_trap();
        }
        if (!a.empty() && !ipfilter::InList(DataOf(from), from.size(), list, a.back())) {
            __builtin_trap();
        }
        if (ipfilter::StoreList(DataOf(to), to.size(), list, a)) {
            const std::vector<uint32_t> back = ipfilter::ListAddresses(DataOf(to), to.size(), list);
            if (back.size() > a.size() || !std::equal(back.begin(), back.end(), a.begin())) {
                __builtin_trap();
            }
        }
        for (uint32_t address : a) {
            uint32_t again = 0;
            if (!ipfilter::ParseAddress(ipfilter::FormatAddress(address), &again) ||
                again != address) {
                __builtin_trap();
            }
        }
    }
    ipfilter::ParseAddress(std::string(from.begin(), from.end()), nullptr);
}

void GbPosition(std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
    for (size_t offset : {gb::kLongitude, gb::kLatitude, from.size() - 8, from.size()}) {
        double v = 0;
        if (!gb::LoadDouble(DataOf(from), from.size(), offset, &v)) {
            continue;
        }
        const std::string text = gb::FormatCoordinate(v);
        double parsed = 0;
        if (std::isfinite(v) && (!gb::ParseCoordinate(text, &parsed) ||
                                 std::fabs(parsed - v) > 1e-6 * (1 + std::fabs(v)))) {
            __builtin_trap();
        }
        gb::StoreDouble(DataOf(to), to.size(), offset, parsed);
    }
    double v = 0;
    gb::ParseCoordinate(std::string(from.begin(), from.end()), &v);
    pages::FieldRef port{DataOf(from), from.size(), gb::kPortText, pages::kFieldUtf8,
                         static_cast<int>(gb::kPortTextSize)};
    pages::FieldToInt(port);
}

}  // namespace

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
    IpLists(records[0], records[1]);
    GbPosition(records[0], records[1]);
    ftp::PatchEditedFields(DataOf(records[0]), records[0].size(), DataOf(records[1]),
                           records[1].size());
    return 0;
}
