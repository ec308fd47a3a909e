#pragma once

// Marks the functions the port-mapping relay stand-in exports.
#define KVX_API __attribute__((visibility("default")))
