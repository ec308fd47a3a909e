// The network pages' own record readers over records of any length: the
// form copies of every network page (81 and 2 with 18 and 19, 86 and 38,
// 82 and 48, 83 and 28, 88 and 29) both ways, the DDNS entry search by type
// and the multi-DDNS entry names. The input: a selector byte, then a length
// byte per record (times 16) and the bytes the records are cut from.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/network/CDlgDDNSCfg.h"
#include "browserctl/pages/network/CDlgDNSCfg.h"
#include "browserctl/pages/network/CDlgMailCfg.h"
#include "browserctl/pages/network/CDlgNetCfg.h"
#include "browserctl/pages/network/NetworkChecks.h"

namespace {

std::vector<std::vector<uint8_t>> CutRecords(const uint8_t* data, size_t size, int count) {
    std::vector<std::vector<uint8_t>> records;
    size_t at = 0;
    for (int r = 0; r < count; ++r) {
        size_t want = at < size ? static_cast<size_t>(data[at++]) * 16 : 0;
        size_t n = at < size ? (want < size - at ? want : size - at) : 0;
        records.emplace_back(data + at, data + at + n);
        at += n;
    }
    return records;
}

void Copies(const pages::PageDescription& d, const uint8_t* data, size_t size) {
    std::vector<std::vector<uint8_t>> records = CutRecords(data, size, d.records.count);
    pages::RecordAt at = [&records](int i) {
        if (i < 0 || static_cast<size_t>(i) >= records.size() || records[i].empty()) {
            return std::make_pair(static_cast<uint8_t*>(nullptr), size_t{0});
        }
        return std::make_pair(records[i].data(), records[i].size());
    };
    pages::ApplyFormCopies(d.copies, at, pages::CopyWay::ToOlder);
    pages::ApplyFormCopies(d.copies, at, pages::CopyWay::ToNewer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 6) {
        case 0:
            Copies(CDlgNetCfg::PageDescription(), rest, n);
            break;
        case 1:
            Copies(CDlgDDNSCfg::PageDescription(), rest, n);
            break;
        case 2:
            Copies(CDlgMailCfg::PageDescription(), rest, n);
            break;
        case 3:
            Copies(CDlgDNSCfg::PageDescription(), rest, n);
            break;
        case 4:
            for (int type = -1; type <= 5; ++type) {
                pages::FindEntryByType(rest, n, pages::kDdnsOlder, 4, type);
                pages::FindEntryByType(rest, n, pages::kDdnsNewer, 4, type);
            }
            break;
        default:
            pages::EntryNames(rest, n, pages::kMultiDdns, 8, 32);
            pages::AnsiToUtf8Measure(std::string(reinterpret_cast<const char*>(rest), n));
            pages::MailAddressOk(CString(std::string(reinterpret_cast<const char*>(rest), n)));
            break;
    }
    return 0;
}
