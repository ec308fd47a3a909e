#pragma once

// Marks the functions that playcore exports; everything else stays hidden.
#define PLAYCORE_API __attribute__((visibility("default")))
