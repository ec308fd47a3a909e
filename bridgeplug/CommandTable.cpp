#include "bridgeplug/CommandTable.h"

#include <map>

namespace bridgeplug {

namespace {

// One command of the adapter's size table: its read and its write.
struct CommandRow {
    GetRule get;
    SetRule set;
};

const std::map<uint32_t, CommandRow>& commandTable() {
    static const std::map<uint32_t, CommandRow> table = [] {
        using G = GetRule;
        using S = SetRule;
        auto both = [](uint32_t size) {
            return CommandRow{G{G::kScratch, size}, S{S::kScratch, size}};
        };
        std::map<uint32_t, CommandRow> t;
        // Records of the same size both ways.
        const std::pair<uint32_t, uint32_t> sizes[] = {
            {1, 212},    {2, 1852},   {3, 372},    {6, 1916},    {7, 142956}, {10, 20},
            {12, 9448},  {13, 56},    {17, 936},   {18, 12},     {19, 8},     {27, 1382},
            {28, 288},   {29, 308},   {33, 424},   {34, 16},     {35, 24452}, {37, 1040},
            {38, 3396},  {39, 21384}, {40, 192},   {43, 2624},   {44, 648},   {45, 24452},
            {46, 32},    {47, 348},   {48, 1398},  {49, 128},    {65, 160},   {66, 192},
            {67, 180},   {81, 232},   {82, 532},   {83, 36},     {84, 20},    {85, 168},
            {86, 3400},  {87, 18364}, {88, 224},   {89, 20},     {97, 26276}, {98, 84},
            {99, 32772}, {100, 2108}, {101, 136},  {102, 2044},  {108, 84},   {113, 1028},
            {114, 424},  {115, 72},   {116, 1180}, {117, 192},   {118, 36},   {231, 36},
            {240, 88},   {241, 64},   {242, 3848}, {244, 49156},
        };
        for (const auto& s : sizes) {
            t[s.first] = both(s.second);
        }
        for (uint32_t c = 53; c <= 61; ++c) {
            t[c] = both(134640);
        }
        // Reads only, or writes only, through a scratch record.
        t[62] = CommandRow{G{}, S{S::kScratch, 134640}};
        t[90] = CommandRow{G{G::kScratch, 9224}, S{}};
        t[91] = CommandRow{G{G::kScratch, 552}, S{}};
        t[92] = t[93] = CommandRow{G{}, S{S::kScratch, 36}};
        t[94] = t[95] = CommandRow{G{}, S{S::kScratch, 40}};
        t[96] = CommandRow{G{}, S{S::kScratch, 4}};
        // The disk operation and the record list.
        t[80] = CommandRow{G{G::kScratch, 2376}, S{S::kDisk, 0}};
        t[5] = CommandRow{G{G::kRecordList, kRecordListEntry}, S{S::kRecordList, kRecordListEntry}};
        // Records read into the caller's buffer at their fixed size.
        t[103] = CommandRow{G{G::kScratch, 1156}, S{S::kSizeChecked, 1156}};
        t[104] = CommandRow{G{G::kScratch, 148}, S{S::kSizeChecked, 148}};
        t[105] = CommandRow{G{G::kCallerChecked, 214660}, S{S::kSizeChecked, 214660}};
        t[106] = CommandRow{G{G::kCallerChecked, 20}, S{S::kSizeChecked, 20}};
        t[107] = CommandRow{G{G::kCallerUnchecked, 196}, S{S::kSizeChecked, 196}};
        t[110] = CommandRow{G{G::kCallerUnchecked, 20}, S{}};
        t[112] = CommandRow{G{G::kCallerUnchecked, 224}, S{S::kSizeChecked, 224}};
        // Refused both ways.
        for (uint32_t c : {4u, 8u, 11u, 14u, 15u, 16u, 30u, 31u}) {
            t[c] = CommandRow{G{G::kRefused, 0}, S{S::kRefused, 0}};
        }
        for (uint32_t c = 20; c <= 26; ++c) {
            t[c] = CommandRow{G{G::kRefused, 0}, S{S::kRefused, 0}};
        }
        return t;
    }();
    return table;
}

}  // namespace

GetRule getRule(uint32_t command) {
    auto it = commandTable().find(command);
    return it == commandTable().end() ? GetRule{} : it->second.get;
}

SetRule setRule(uint32_t command) {
    auto it = commandTable().find(command);
    return it == commandTable().end() ? SetRule{} : it->second.set;
}

uint32_t abilityRecordSize(int type) {
    static const std::map<int, uint32_t> sizes = {
        {33, 4},  {35, 64}, {61, 64}, {40, 1},  {53, 1},  {41, 24},   {43, 24},  {42, 20}, {45, 20},
        {62, 20}, {44, 8},  {46, 4},  {59, 4},  {65, 4},  {47, 8328}, {48, 128}, {51, 32}, {60, 32},
        {52, 16}, {54, 16}, {57, 16}, {63, 16}, {64, 16}, {55, 156},  {56, 12},  {58, 52},
    };
    auto it = sizes.find(type);
    return it == sizes.end() ? 0 : it->second;
}

uint32_t abilityMinimumSize(int type) {
    return type == 49 || type == 50 ? 48 : 0;
}

uint32_t stateRecordSize(int type) {
    switch (type) {
        case 4:
            return 388;
        case 8:
            return 4;
        case 15:
            return 1004;
        case 40:
            return 192;
        default:
            return 0;
    }
}

}  // namespace bridgeplug
