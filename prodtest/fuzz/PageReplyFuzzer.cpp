// libFuzzer target: what reaches the configuration page from outside during
// its device operations and Wi-Fi test. The first byte picks the reader: a
// storage record (device bytes) to the storage field's text, or an iperf
// server's output (from any host on the station network) split into lines
// at the cuts the next bytes give, classified by connection and searched for
// the 15-second summary.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "prodtest/DeviceRecords.h"
#include "prodtest/IperfOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    if (data[0] & 1) {
        std::string text = QCHELPER::StorageText(data + 1, size - 1);
        // Digits first (the sum), then only unit texts.
        if (text.empty() || text[0] < '0' || text[0] > '9') {
            std::abort();
        }
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    std::size_t left = size - 2;
    std::size_t cut = 1 + data[1] % 64;  // the size of each read
    QCHELPER::CLineSplitter splitter;
    QCHELPER::CIperfConnections connections("10.99.0.10");
    std::vector<std::string> lines;
    std::size_t total = 0;
    for (std::size_t at = 0; at < left; at += cut) {
        std::size_t n = left - at < cut ? left - at : cut;
        splitter.Add(bytes + at, n, lines);
    }
    std::string last;
    if (splitter.Flush(last)) {
        lines.push_back(last);
    }
    for (const std::string& line : lines) {
        if (line.size() > QCHELPER::CLineSplitter::kMaxLine) {
            std::abort();  // the splitter bounds every line
        }
        total += line.size();
        connections.Classify(line);
        QCHELPER::IsFifteenSecondSummary(line);
    }
    // No byte is lost but the line ends.
    if (total > left) {
        std::abort();
    }
    return 0;
}
