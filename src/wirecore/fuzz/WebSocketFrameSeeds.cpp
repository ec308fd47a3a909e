// Writes the seed corpus of fuzz_wirecore_websocket into the folder given.
#include <string>

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    const std::string seeds[] = {
        "GET /ws/rtsp HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\n\r\n" +
            std::string("\x81\x85\x01\x02\x03\x04"
                        "abcde",
                        11),
        std::string("\x01\xfe\x00\x04\x00\x00\x00\x00"
                    "frag"
                    "\x80\x82\x00\x00\x00\x00"
                    "ok",
                    20),
        std::string("\x82\x7f\x00\x00\x00\x00\x00\x00\x00\x03"
                    "bin",
                    13),
        std::string("\x89\x83\x10\x20\x30\x40"
                    "abc"
                    "\x88\x82\x00\x00\x00\x00\x03\xe8",
                    17),
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
