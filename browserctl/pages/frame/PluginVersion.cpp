#include "browserctl/pages/frame/PluginVersion.h"

#ifndef PLUGIN_VERSION_WORDS
#define PLUGIN_VERSION_WORDS 0, 0, 0, 0
#endif

extern "C" const uint16_t kq410_file_version[4] = {PLUGIN_VERSION_WORDS};
