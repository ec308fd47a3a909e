#pragma once

// camclient's logging: the foundation's level test and message functions.
// Texts are built only when the level is on. Never pass passwords or keys.

#include <string>

namespace QELSDK {

// True when messages of level (1 fatal .. 8 trace) are written.
bool logOn(int level);
// Writes text at level with its source position.
void logText(int level, const std::string& text, const char* file, int line);

}  // namespace QELSDK
