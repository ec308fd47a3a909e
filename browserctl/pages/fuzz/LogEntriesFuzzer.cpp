// The device log's entries over answers of any length and contents, composed
// through the placeholder filler with templates taken from the input: the
// first byte is the log type, the next byte the template's length, then the
// template, then the answer. No template may make the filler read an argument
// it was not given, and rows never outnumber the whole entries of one buffer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "browserctl/pages/system/LogEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int type = data[0] % (logpage::kTypeCount + 1);
    const size_t templateSize = std::min<size_t>(data[1], size - 2);
    const std::string templ(reinterpret_cast<const char*>(data + 2), templateSize);
    const uint8_t* answer = data + 2 + templateSize;
    const size_t answerSize = size - 2 - templateSize;
    const auto rows =
        logpage::RowsOfAnswer(answer, answerSize, type, [&templ](const char*) { return templ; });
    if (rows.size() > std::min(answerSize, logpage::kAnswerBytes) / logpage::kEntrySize) {
        __builtin_trap();
    }
    for (const logpage::LogRow& row : rows) {
        if (row.time.size() < 19 || row.text.empty()) {
            __builtin_trap();
        }
    }
    (void)logpage::FillTemplate(templ, {{false, -1, {}}, {true, 0, templ}});
    return 0;
}
