#pragma once

// Marks the functions the device SDK stand-in exports; everything else stays hidden.
#define TESSERA_API __attribute__((visibility("default")))
