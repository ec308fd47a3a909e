// Writes a small seed corpus for the text fuzzer into the folder given.

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 1;
    }
    const char* seeds[] = {
        "GET /index.html HTTP/1.1\r\nHost: a\r\n X-Fold: b\r\n\r\n",
        "a=1&b=&c=3&=x",
        "[{\"name\":\"a\",\"value\":\"1\"},{\"name\":\"b\",\"value\":2}]",
        "YWJj\r\nZGVm==",
        "  -42.125;rest",
        "\xE4\xB8\xAD\xD6\xD0/a//b",
    };
    int i = 0;
    for (const char* s : seeds) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i++);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            return 1;
        }
        std::fputs(s, f);
        std::fclose(f);
    }
    return 0;
}
