#pragma once

// Marks the classes and functions that muxcore exports; everything else
// stays hidden (the build hides symbols by default).
#define MUXCORE_API __attribute__((visibility("default")))
