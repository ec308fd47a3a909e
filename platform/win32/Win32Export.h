#pragma once

// Marks the functions and classes that the win32 stand-in exports; everything
// else stays hidden (the build hides symbols by default).
#define WIN32_API __attribute__((visibility("default")))
