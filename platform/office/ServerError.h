#pragma once

// How the office servers' members report a failed call: a dispatch error
// with its text, which the client receives as DISP_E_EXCEPTION.

#include <string>

namespace office {

[[noreturn]] void raise(const std::string& text);

}  // namespace office
