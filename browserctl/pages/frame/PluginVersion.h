#pragma once

// The control library's own file version (major, minor, patch, build), the
// version the about box shows for the plug-in. Generated from the project
// version by the build (PLUGIN_VERSION_WORDS).

#include <cstdint>

extern "C" const uint16_t kq410_file_version[4];
