// libFuzzer target: label templates.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/office/LabelTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto label =
        office::LabelTemplate::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!label) {
        return 0;
    }
    const std::map<std::string, std::string> values = {{"uid", "U"}, {"mac", "M"}};
    std::set<std::string> missing;
    for (const auto& field : label->fields) {
        office::LabelTemplate::fill(field, values, missing);
    }
    label->subStrings();
    return 0;
}
