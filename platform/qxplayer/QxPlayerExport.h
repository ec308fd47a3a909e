#pragma once

// Marks the functions that qxplayer exports; everything else stays hidden.
#define QXPLAYER_API __attribute__((visibility("default")))
