#pragma once

// The record sizes the device adapter enforces (its scratch records): a read
// answers that size and a shorter write is refused. Descriptions are checked
// against them at compile time; 0 means the adapter passes the command (or
// type) straight through, so the page's own size holds.

#include <cstddef>
#include <cstdint>

namespace pages {

struct SizeRow {
    uint32_t number;
    int size;
};

// Configuration commands (the read size; commands 53 to 61 are 134640 bytes).
constexpr SizeRow kAdapterConfigSizes[] = {
    {1, 212},    {2, 1852},   {3, 372},      {6, 1916},   {7, 142956},  {10, 20},    {12, 9448},
    {13, 56},    {17, 936},   {18, 12},      {19, 8},     {27, 1382},   {28, 288},   {29, 308},
    {33, 424},   {34, 16},    {35, 24452},   {37, 1040},  {38, 3396},   {39, 21384}, {40, 192},
    {43, 2624},  {44, 648},   {45, 24452},   {46, 32},    {47, 348},    {48, 1398},  {49, 128},
    {65, 160},   {66, 192},   {67, 180},     {80, 2376},  {81, 232},    {82, 532},   {83, 36},
    {84, 20},    {85, 168},   {86, 3400},    {87, 18364}, {88, 224},    {89, 20},    {90, 9224},
    {91, 552},   {97, 26276}, {98, 84},      {99, 32772}, {100, 2108},  {101, 136},  {102, 2044},
    {103, 1156}, {104, 148},  {105, 214660}, {106, 20},   {107, 196},   {108, 84},   {110, 20},
    {112, 224},  {113, 1028}, {114, 424},    {115, 72},   {116, 1180},  {117, 192},  {118, 36},
    {231, 36},   {240, 88},   {241, 64},     {242, 3848}, {244, 49156},
};

// Ability types with a fixed record.
constexpr SizeRow kAdapterAbilitySizes[] = {
    {33, 4},  {35, 64}, {61, 64}, {40, 1},  {53, 1},  {41, 24},   {43, 24},  {42, 20}, {45, 20},
    {62, 20}, {44, 8},  {46, 4},  {59, 4},  {65, 4},  {47, 8328}, {48, 128}, {51, 32}, {60, 32},
    {52, 16}, {54, 16}, {57, 16}, {63, 16}, {64, 16}, {55, 156},  {56, 12},  {58, 52},
};

// State types (the adapter accepts only these four).
constexpr SizeRow kAdapterStateSizes[] = {{4, 388}, {8, 4}, {15, 1004}, {40, 192}};

template <size_t N>
constexpr int LookUpSize(const SizeRow (&rows)[N], uint32_t number) {
    for (const SizeRow& row : rows) {
        if (row.number == number) {
            return row.size;
        }
    }
    return 0;
}

constexpr int AdapterConfigSize(uint32_t command) {
    return command >= 53 && command <= 61 ? 134640 : LookUpSize(kAdapterConfigSizes, command);
}
constexpr int AdapterAbilitySize(int type) {
    return LookUpSize(kAdapterAbilitySizes, static_cast<uint32_t>(type));
}
constexpr int AdapterStateSize(int type) {
    return LookUpSize(kAdapterStateSizes, static_cast<uint32_t>(type));
}

}  // namespace pages
