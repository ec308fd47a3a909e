// Seeds of the record search answer fuzz target: one entry with the
// example text, a page of two, and near misses of the text.

#include <string>

#include "browserctl/dialogs/RecFileRecords.h"
#include "testing/SeedWriter.h"

namespace {

std::string Entry(const std::string& text) {
    std::string e(recfile::kEntrySize, '\0');
    e.replace(recfile::kTextOffset, text.size(), text);
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        const std::string example = "0_2024-5-1-0-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_2048";
        w.add(Entry(example));
        w.add(Entry(example) + Entry("3_2024-5-1-1-0-0_2024-5-1-1-5-0_7_8_1_9_0_4_300"));
        w.add(Entry("0_2024-5-1-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_2048"));
        w.add(Entry("0_2024-5-1-0-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_2048_"));
        w.add(example);
    });
}
