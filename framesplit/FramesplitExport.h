#pragma once

// Marks the functions that framesplit exports; everything else stays hidden
// (the build hides symbols by default).
#define FRAMESPLIT_API __attribute__((visibility("default")))
