#pragma once

// Marks the functions and classes that the com stand-in exports; everything
// else stays hidden (the build hides symbols by default).
#define COM_API __attribute__((visibility("default")))
