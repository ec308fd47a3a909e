#pragma once

// The record sizes the device adapter enforces (its scratch records): a read
// answers that size and a shorter write is refused. Descriptions are checked
// against them at compile time; 0 means the adapter passes the command (or
// type) straight through, so the page's own size holds.

#include <cstdint>

namespace pages {

// Configuration commands (the read size).
constexpr int AdapterConfigSize(uint32_t command) {
    switch (command) {
        case 1: return 212;
        case 2: return 1852;
        case 3: return 372;
        case 6: return 1916;
        case 7: return 142956;
        case 10: return 20;
        case 12: return 9448;
        case 13: return 56;
        case 17: return 936;
        case 18: return 12;
        case 19: return 8;
        case 27: return 1382;
        case 28: return 288;
        case 29: return 308;
        case 33: return 424;
        case 34: return 16;
        case 35: return 24452;
        case 37: return 1040;
        case 38: return 3396;
        case 39: return 21384;
        case 40: return 192;
        case 43: return 2624;
        case 44: return 648;
        case 45: return 24452;
        case 46: return 32;
        case 47: return 348;
        case 48: return 1398;
        case 49: return 128;
        case 65: return 160;
        case 66: return 192;
        case 67: return 180;
        case 80: return 2376;
        case 81: return 232;
        case 82: return 532;
        case 83: return 36;
        case 84: return 20;
        case 85: return 168;
        case 86: return 3400;
        case 87: return 18364;
        case 88: return 224;
        case 89: return 20;
        case 90: return 9224;
        case 91: return 552;
        case 97: return 26276;
        case 98: return 84;
        case 99: return 32772;
        case 100: return 2108;
        case 101: return 136;
        case 102: return 2044;
        case 103: return 1156;
        case 104: return 148;
        case 105: return 214660;
        case 106: return 20;
        case 107: return 196;
        case 108: return 84;
        case 110: return 20;
        case 112: return 224;
        case 113: return 1028;
        case 114: return 424;
        case 115: return 72;
        case 116: return 1180;
        case 117: return 192;
        case 118: return 36;
        case 231: return 36;
        case 240: return 88;
        case 241: return 64;
        case 242: return 3848;
        case 244: return 49156;
        default: return command >= 53 && command <= 61 ? 134640 : 0;
    }
}

// Ability types with a fixed record.
constexpr int AdapterAbilitySize(int type) {
    switch (type) {
        case 33: case 46: case 59: case 65: return 4;
        case 35: case 61: return 64;
        case 40: case 53: return 1;
        case 41: case 43: return 24;
        case 42: case 45: case 62: return 20;
        case 44: return 8;
        case 47: return 8328;
        case 48: return 128;
        case 51: case 60: return 32;
        case 52: case 54: case 57: case 63: case 64: return 16;
        case 55: return 156;
        case 56: return 12;
        case 58: return 52;
        default: return 0;
    }
}

// State types (the adapter accepts only these four).
constexpr int AdapterStateSize(int type) {
    switch (type) {
        case 4: return 388;
        case 8: return 4;
        case 15: return 1004;
        case 40: return 192;
        default: return 0;
    }
}

}  // namespace pages
