// Writes a small seed corpus for the XML fuzzer into the folder given.

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    const char* seeds[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><a x=\"1\"><b>text</b></a></root>",
        "<root><!-- c --><![CDATA[<x>]]><a/><a y='/>'>t</a></root>",
        "<!DOCTYPE r><root>&lt;&amp;&#x41;</root>",
        "<root><a><b><c><d></d></c></b></a></root>",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const char* s : seeds) {
            w.add(s);
        }
    });
}
