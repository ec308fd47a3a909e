#pragma once

// Marks what the control's library kq410 exports (for its tests and tools);
// everything else stays hidden (the build hides symbols by default).
#define KQ410_API __attribute__((visibility("default")))
