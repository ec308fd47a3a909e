#include "browserctl/pages/tests/PlatformSeeds.h"

#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace pagestest {

std::vector<uint8_t> CleanRecord(const pages::PageDescription& d, int seed) {
    std::vector<uint8_t> r = Pattern(seed, static_cast<size_t>(d.records[0].size));
    for (const pages::Binding& b : d.bindings) {
        const int at = b.field.offset;
        const int t = b.field.type;
        const bool flag = b.kind == pages::kBindCheck || b.kind == pages::kBindCombo ||
                          b.kind == pages::kBindCheckNonZero || b.kind == pages::kBindComboValue;
        if (t == pages::kFieldAnsi || t == pages::kFieldUtf8) {
            std::string text =
                b.kind == pages::kBindIpAddress
                    ? "10.0." + std::to_string(at / 256) + "." + std::to_string(at % 256)
                    : "f" + std::to_string(at);
            r = PutText(r, static_cast<size_t>(at), static_cast<size_t>(b.field.size), text);
        } else if (t == pages::kFieldI8 || t == pages::kFieldU8) {
            r[static_cast<size_t>(at)] = 1;
        } else if (t == pages::kFieldU16Alt || t == pages::kFieldU16) {
            ORLEX::Bytes::storeLE16(r.data() + at, static_cast<uint16_t>(flag ? 1 : at % 97 + 1));
        } else {
            r = Put32(r, static_cast<size_t>(at), flag ? 1u : static_cast<uint32_t>(at % 97 + 1));
        }
    }
    return r;
}

}  // namespace pagestest
