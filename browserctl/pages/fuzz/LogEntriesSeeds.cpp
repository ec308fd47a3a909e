// Seeds of the log entries' fuzz target: the account view with a "%s" template
// and two logins, the backup view with a hostile template and a backup entry.

#include <string>

#include "bedrock/ByteOrder.h"
#include "testing/SeedWriter.h"

namespace {

std::string Entry(uint16_t code, uint8_t number, const char* name) {
    std::string e(16, '\0');
    ORLEX::Bytes::storeLE32(&e[0], (24u << 26) | (5u << 22) | (3u << 17) | (12u << 12));
    ORLEX::Bytes::storeLE16(&e[4], code);
    e[7] = static_cast<char>(number);
    e.replace(8, std::string(name).size(), name);
    return e;
}

std::string Seed(int type, const std::string& templ, const std::string& answer) {
    return std::string(1, static_cast<char>(type)) + static_cast<char>(templ.size()) + templ +
           answer;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        w.add(Seed(6, "user %s", Entry(0x0500, 0, "admin") + Entry(0x0501, 0, "guest")));
        std::string backup = Entry(0x0703, 3, "");
        ORLEX::Bytes::storeLE32(&backup[8], (23u << 26) | (1u << 22) | (1u << 17));
        w.add(Seed(8, "%s%s%n%999999999d%x%d", backup + Entry(0x0099, 1, "abcdefgh")));
    });
}
