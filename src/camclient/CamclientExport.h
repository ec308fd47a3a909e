#pragma once

// Marks the functions and classes that camclient exports; everything else
// stays hidden (the build hides symbols by default).
#define CAMCLIENT_API __attribute__((visibility("default")))
