#pragma once

// Marks the classes and functions that the mfc stand-in exports; everything
// else stays hidden (the build hides symbols by default).
#define MFC_API __attribute__((visibility("default")))
