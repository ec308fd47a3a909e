#pragma once

// Whole-file reads and writes for tests, in binary mode.

#include <string>
#include <string_view>

#include "testing/Bytes.h"

namespace orlextest {

// Contents of the file; empty when it is missing or unreadable.
Bytes readFile(const std::string& path);
std::string readText(const std::string& path);

// Replaces the file with the bytes; false when it cannot be written.
bool writeFile(const std::string& path, const Bytes& data);
bool writeFile(const std::string& path, std::string_view data);

}  // namespace orlextest
