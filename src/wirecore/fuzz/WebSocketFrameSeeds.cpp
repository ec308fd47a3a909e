// Writes the seed corpus of fuzz_wirecore_websocket into the folder given.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 1;
    }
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
    int i = 0;
    for (const std::string& s : seeds) {
        std::string path = std::string(argv[1]) + "/seed" + std::to_string(i++);
        FILE* f = fopen(path.c_str(), "wb");
        if (f == nullptr) {
            return 1;
        }
        fwrite(s.data(), 1, s.size(), f);
        fclose(f);
    }
    return 0;
}
