#pragma once

// Configuration, state and ability records between the control and libtessera. For the
// commands whose record size the adapter knows, the library never writes into or reads from
// the caller's buffer: a read goes into a scratch record of the command's size and is copied
// out only when the caller's buffer holds what came back; a write copies exactly the record's
// size out of a buffer that holds at least that much. Other commands pass straight through;
// a few are refused. Scratch records are on the heap, one per call (the callers' threads
// may have small stacks). Results: 1, or -1 for every failure. Any thread.

#include <cstdint>

namespace bridgeplug {

class ConfigAccess {
public:
    static int getDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                            unsigned* returned, int wait, intptr_t input, int reserved);
    static int setDevConfig(int login, unsigned command, int channel, const void* buffer,
                            unsigned size, int wait);
    static int queryDevState(int login, int type, void* buffer, int size, int* returned);
    static int queryDevAbility(int login, int type, void* buffer, int size, int* returned);

    // The four colour bytes of a channel's command-3 record (240, 243, 241, 242 as k1..k4).
    static int getChannelColor(int login, int channel, int* k1, int* k2, int* k3, int* k4);
    // Writes them back; with `extended`, also byte 244 (flag nonzero: 1) and byte 245.
    static int setChannelColor(int login, int channel, const int k[4], bool extended, int flag,
                               int value);
};

}  // namespace bridgeplug
