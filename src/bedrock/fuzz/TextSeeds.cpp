// Writes a small seed corpus for the text fuzzer into the folder given.

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    const char* seeds[] = {
        "GET /index.html HTTP/1.1\r\nHost: a\r\n X-Fold: b\r\n\r\n",
        "a=1&b=&c=3&=x",
        "[{\"name\":\"a\",\"value\":\"1\"},{\"name\":\"b\",\"value\":2}]",
        "YWJj\r\nZGVm==",
        "  -42.125;rest",
        "\xE4\xB8\xAD\xD6\xD0/a//b",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const char* s : seeds) {
            w.add(s);
        }
    });
}
