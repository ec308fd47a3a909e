#pragma once

// playcore's own log: one UDP datagram per line to 127.0.0.1 port 7000.

#include <string>

namespace playcore {

void logLine(const std::string& line);

}  // namespace playcore
