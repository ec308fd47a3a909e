// Writes a small seed corpus for the XML fuzzer into the folder given.

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 1;
    }
    const char* seeds[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><a x=\"1\"><b>text</b></a></root>",
        "<root><!-- c --><![CDATA[<x>]]><a/><a y='/>'>t</a></root>",
        "<!DOCTYPE r><root>&lt;&amp;&#x41;</root>",
        "<root><a><b><c><d></d></c></b></a></root>",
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
