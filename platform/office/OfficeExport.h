#pragma once

// Marks the classes and functions the office stand-in exports.
#define OFFICE_API __attribute__((visibility("default")))
