#pragma once

// A text's integer as atoi reads it (leading blanks, a sign, the digits;
// 0 without a leading number), clamped to the int range where atoi's
// overflow would be undefined. Header-only. Any thread.

#include <climits>
#include <cstdlib>
#include <string>

namespace QCHELPER {

inline int IntegerText(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace QCHELPER
