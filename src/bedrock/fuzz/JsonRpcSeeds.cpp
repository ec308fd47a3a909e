// Writes a small seed corpus for the JSON-RPC fuzzer into the folder given.

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    const char* seeds[] = {
        R"({"jsonrpc":"2.0","method":"echo","params":{"s":"x","i":-1,"u":4294967295,"d":2.5},"id":1})",
        R"({"jsonrpc":"2.0","method":"echo","params":[{"name":"a","value":"1"},{"name":"b"}],"id":"s"})",
        R"({"jsonrpc":"2.0","method":"execmd","params":{"cmdstr":"help -f \"a b\" -findstr help"},"id":2})",
        R"({"jsonrpc":"2.0","method":"fail","params":{"throw":1},"id":3})",
        R"({"jsonrpc":"2.0","method":"fail","id":4.5})",
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32601,"message":"Method not found"}})",
        R"({"method":"\u6d4b\u8bd5\u0000","id":[[[[{}]]]]})",
        R"([{"method":"echo"},1,"x",null])",
        "{\"method\":\"echo\",\"params\":{\"s\":\"\xe6\xb5\x8b\"}}",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const char* s : seeds) {
            w.add(s);
        }
    });
}
