// Writes the seed corpus of fuzz_wirecore_udp_jsonrpc into the folder given:
// sender byte, offset byte, datagram.
#include <string>

#include "testing/SeedWriter.h"

namespace {

std::string seed(char sender, char offset, const std::string& datagram) {
    return std::string(1, sender) + std::string(1, offset) + datagram;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string seeds[] = {
        seed(0, 0, R"({"jsonrpc":"2.0","method":"fuzz.echo","params":{"s":"a","i":1},"id":1})"),
        seed(1, 0, R"({"jsonrpc":"2.0","method":"fuzz.echo","params":{"defer":1},"id":2})"),
        seed(2, 0, R"({"jsonrpc":"2.0","method":"execmd","params":{"cmd":"help"},"id":3})"),
        seed(1, 0, R"({"jsonrpc":"2.0","method":"execmd","params":{"cmd":"help"},"id":4})"),
        seed(0, 4, "xxxx{\"jsonrpc\":\"2.0\",\"method\":\"nope\",\"id\":null}"),
        seed(0, 0, R"([{"jsonrpc":"2.0","method":"fuzz.echo","id":5}])"),
        seed(3, 0, "{\"jsonrpc\":\"2.0\",\"method\":\"fuzz.echo\",\"params\":[1,2],\"id\":6"),
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
