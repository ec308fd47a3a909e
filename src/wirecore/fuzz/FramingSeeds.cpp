// Writes the seed corpus of fuzz_wirecore_framing into the folder given.
#include <string>

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    const std::string seeds[] = {
        std::string("\xF0") + "GET /a HTTP/1.1\r\nHost: cam\r\n\r\n",
        std::string("\x03") +
            "POST /ORLEX/x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhelloGET / HTTP/1.0\r\n\r\n",
        std::string("\x01") +
            "SIP/2.0 200 OK\r\nVia: a,b\r\ncontent-length: 3\r\nCSeq: 1 INVITE\r\n\r\nv=0",
        std::string("\x05") + "RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: 4\r\n\r\nv=0\n" +
            std::string("$\x00\x00\x04"
                        "abcd",
                        8) +
            "garbage$" +
            std::string("\x01\x00\x02"
                        "zz",
                        5),
        std::string("\xF1") +
            "PLAY rtsp://c/1 RTSP/1.0\r\nCSeq: 3\r\nSession: 1;timeout=60\r\n\r\n",
        std::string("\x02") +
            "HTTP/1.1 401 X\r\nWWW-Authenticate: Basic a\r\nWWW-Authenticate: Digest b\r\n\r\n",
        std::string("\x07") + "GET / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
