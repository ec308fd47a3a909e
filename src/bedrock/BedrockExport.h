#pragma once

// Marks the classes and functions that bedrock exports; everything else
// stays hidden (the build hides symbols by default).
#define BEDROCK_API __attribute__((visibility("default")))
