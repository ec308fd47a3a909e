#pragma once

// Marks the classes and functions that wirecore exports; everything else
// stays hidden (the build hides symbols by default).
#define WIRECORE_API __attribute__((visibility("default")))
