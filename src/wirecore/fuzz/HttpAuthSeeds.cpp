// Writes the seed corpus of fuzz_wirecore_http_auth into the folder given:
// flags byte, time-step byte, request URI, newline, Authorization info.
#include <string>

#include "testing/SeedWriter.h"

namespace {

std::string seed(char flags, char step, const std::string& uri, const std::string& info) {
    return std::string(1, flags) + std::string(1, step) + uri + "\n" + info;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string seeds[] = {
        seed(0, 0, "/", "YWRtaW46YWRtaW4="),
        seed(0, 1, "/cgi", "YWRtaW46"),
        seed(0, 0, "/", "!!!not base64"),
        seed(1, 2, "/jsonrpc",
             "username=\"admin\", realm=\"web\", nonce=\"00\", uri=\"/jsonrpc\", qop=auth, "
             "nc=00000001, cnonce=\"abc\", response=\"0123456789abcdef0123456789abcdef\""),
        seed(0, static_cast<char>(0xff), "/a?b=c",
             "realm=\"web\", nonce=\"x\", algorithm=MD5-sess, qop=\"auth,auth-int\""),
        seed(0, 0, "/", "realm=\"r\", nonce=\"n\", opaque=\"o\", algorithm=SHA-256"),
        seed(0, 0, "/", "username=admin, response="),
        seed(0, 0, "/", "realm=\"a\\\"b\", nonce=\"n\\\\\", qop=auth"),
        seed(0, 0, "/", "0102030405060708090a0b0c0d0e0f10"),
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
