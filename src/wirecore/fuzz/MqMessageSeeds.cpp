// Writes the seed corpus of fuzz_wirecore_mq_message into the folder given:
// header length byte, header frame, peer byte, body frame.
#include <string>

#include "testing/SeedWriter.h"

namespace {

std::string seed(const std::string& head, char peer, const std::string& body) {
    return std::string(1, static_cast<char>(head.size())) + head + std::string(1, peer) + body;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string seeds[] = {
        seed(
            "t=req\r\ni=1\r\n", 0,
            R"({"jsonrpc":"2.0","method":"fuzz.echo","params":{"s":"x","i":-3,"u":7,"d":1.5},"id":1})"),
        seed("t=req\r\ni=2\r\n", 0,
             R"({"jsonrpc":"2.0","method":"fuzz.echo","params":{"defer":1},"id":"a"})"),
        seed(
            "t=REQ\ni=4294967299\n", 1,
            R"({"jsonrpc":"2.0","method":"server_login","params":{"cmsId":5,"secret":"s"},"id":3})"),
        seed("t=req\r\ni=9\r\n", 2,
             R"({"jsonrpc":"2.0","method":"server_heartbeat","params":{"cmsId":5},"id":4})"),
        seed("t=req\r\ni=10\r\n", 1,
             R"({"jsonrpc":"2.0","method":"execmd","params":{"cmd":"help"},"id":5})"),
        seed("t=rep\r\ni=3\r\n", 0, R"({"jsonrpc":"2.0","result":{},"id":3})"),
        seed("t=req\r\ni=1\r\n", 0, "{not json"),
        seed("\r\n\r\nt\r\ni\r\nx=1", 3, "[]"),
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
