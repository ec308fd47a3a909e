#include "tools/devsim/RecordSizes.h"

#include <map>
#include <utility>

namespace devsim {

namespace {

using R = RecordRule;

R exact(uint32_t size, R::Addressing a = R::kKeyed) {
    return R{size, R::kExact, 0, a};
}
R atLeast(uint32_t size) {
    return R{size, R::kAtLeast, 0, R::kKeyed};
}
R anySize(uint32_t size, R::Addressing a = R::kKeyed) {
    return R{size, R::kAnySize, 0, a};
}

// Configuration commands (the adapter's size table; where another piece's page disagrees,
// the adapter's size holds).
const std::map<uint32_t, R>& configRules() {
    static const std::map<uint32_t, R> table = [] {
        std::map<uint32_t, R> t = {
            // The adapter reads the general record on channel 0, the general page writes it
            // on channel -1: one record of the device.
            {1, exact(212, R::kDevice)},
            {2, exact(1852)},
            {3, exact(372, R::kPerChannel)},
            {5, exact(1184, R::kPerChannel)},
            {6, exact(1916)},
            // The full alarm record and the exception record are the device's: the
            // detection page writes command 7 with a channel argument.
            {7, exact(142956, R::kDevice)},
            // The maintenance plan is the device's (channel -1 and 0 address it alike).
            {10, exact(20, R::kDevice)},
            {12, exact(9448)},
            {13, exact(56)},
            {17, exact(936)},
            {18, exact(12)},
            {19, exact(8)},
            {27, exact(1382)},
            {28, exact(288)},
            {29, exact(308)},
            {33, exact(424)},
            {34, exact(16)},
            {35, exact(24452)},
            {37, exact(1040)},
            {38, exact(3396)},
            {39, exact(21384)},
            {40, exact(192)},
            {43, exact(2624)},
            // The snapshot record holds every channel's entry: the device's (-1 and 0 alike).
            {44, exact(648, R::kDevice)},
            {45, exact(24452)},
            {46, exact(32)},
            {47, exact(348, R::kDevice)},
            {48, exact(1398)},
            {49, exact(128)},
            {62, exact(134640)},
            {65, exact(160)},
            {66, exact(192)},
            {67, exact(180)},
            {80, R{2376, R::kDisk, 0, R::kKeyed}},
            {81, exact(232)},
            {82, exact(532)},
            {83, exact(36)},
            {84, exact(20)},
            {85, exact(168)},
            {86, exact(3400)},
            {87, exact(18364, R::kChannelSlices)},
            {88, exact(224)},
            {89, exact(20)},
            {90, exact(9224)},
            {91, exact(552)},
            {92, exact(36)},
            {93, exact(36)},
            {94, exact(40)},
            {95, exact(40)},
            {96, exact(4)},
            // The FTP record: read on channel 0, written on -1, one record of the device.
            {97, exact(26276, R::kDevice)},
            // RTSP (newer 98, older 108): read on channel 0, written on -1.
            {98, exact(84, R::kDevice)},
            // Interference detection: every channel's slot in one record of the device, read
            // on -1 and written with the saved channel.
            {99, exact(32772, R::kDevice)},
            {100, exact(2108)},
            {101, exact(136)},
            {102, exact(2044)},
            {103, atLeast(1156)},
            {104, atLeast(148)},
            {105, atLeast(214660)},
            {106, atLeast(20)},
            {107, atLeast(196)},
            {108, exact(84, R::kDevice)},
            {110, exact(20)},
            {112, atLeast(224)},
            {113, exact(1028)},
            {114, exact(424)},
            {115, exact(72)},
            {116, exact(1180)},
            {117, exact(192)},
            {118, exact(36)},
            {121, exact(52)},
            {230, exact(428)},
            // OneNET: read on channel 0, written on -1.
            {122, exact(300, R::kDevice)},
            // GB28181 (119, 120, 123): read on channel 0, written on -1.
            {119, exact(188, R::kDevice)},
            {120, exact(16, R::kDevice)},
            {123, exact(164, R::kDevice)},
            {691, exact(156)},
            // The camera record: the device client library writes it in the caller's size.
            {231, anySize(36)},
            // The camera image page's gains and wide dynamic range: the device's.
            {232, exact(8, R::kDevice)},
            {0x80000260, exact(24, R::kDevice)},
            // The dome's camera-module records: one each per device (-1 and 0 alike).
            {0x80000259, exact(92, R::kDevice)},
            {0x8000025a, exact(72, R::kDevice)},
            {0x8000025b, exact(16, R::kDevice)},
            {0x8000025e, exact(68, R::kDevice)},
            // The dome's 24 privacy masks: written one 32-byte entry at a time.
            {0x8000025c, R{768, R::kEntryAction, 32, R::kDevice}},
            // The thermal camera's measurement records are the device's (-1 and 0 alike).
            {240, exact(88, R::kDevice)},
            {241, exact(64)},
            {242, exact(3848, R::kDevice)},
            {244, exact(49156, R::kDevice)},
            // The video-analysis settings: every channel's slot in one record of the device.
            {700, exact(28676, R::kDevice)},
            // The encoding page's colour schedule, extra OSD rows and extended-stream kinds.
            {0x800001a7, exact(60)},
            {0x800001a9, exact(324)},
            {0x8000019c, exact(52, R::kEveryChannel)},
            {0x800002a8, exact(52, R::kEveryChannel)},
            {0x8000026a, exact(52, R::kEveryChannel)},
            {0x800002aa, exact(52, R::kEveryChannel)},
            // The colour dialog's presets.
            {424, exact(196)},
            // The watermark regions: 260 bytes a channel, all channels at -1.
            {421, exact(260, R::kPerChannel)},
        };
        for (uint32_t c = 53; c <= 61; ++c) {
            t[c] = exact(134640);
        }
        return t;
    }();
    return table;
}

// Abilities: the adapter's scratch table and the straight ones the control reads.
const std::map<uint32_t, R>& abilityRules() {
    static const std::map<uint32_t, R> table = [] {
        std::map<uint32_t, R> t;
        const std::pair<uint32_t, uint32_t> sizes[] = {
            {33, 4},   {35, 64},  {61, 64},  {40, 1},   {53, 1},   {41, 24},  {43, 24},   {42, 20},
            {45, 20},  {62, 20},  {44, 8},   {46, 4},   {59, 4},   {65, 4},   {47, 8328}, {48, 128},
            {51, 32},  {60, 32},  {52, 16},  {54, 16},  {57, 16},  {63, 16},  {64, 16},   {55, 156},
            {56, 12},  {58, 52},  {105, 16}, {125, 48}, {129, 40}, {130, 16}, {132, 20},  {136, 16},
            {150, 76}, {702, 32}, {703, 32}, {704, 16},
        };
        for (const auto& s : sizes) {
            t[s.first] = exact(s.second, R::kDevice);
        }
        // The encoding page's stream resolutions and extra OSD rows.
        t[131] = exact(1024, R::kDevice);
        t[135] = exact(16, R::kDevice);
        return t;
    }();
    return table;
}

const std::map<uint32_t, R>& stateRules() {
    static const std::map<uint32_t, R> table = {
        {4, exact(388, R::kDevice)},
        {8, exact(4, R::kDevice)},
        {15, exact(1004, R::kDevice)},
        {40, exact(192, R::kDevice)},
    };
    return table;
}

struct SpaceInfo {
    Space space;
    const char* name;
};
const SpaceInfo kSpaces[] = {
    {Space::kConfig, "config"},
    {Space::kAbility, "ability"},
    {Space::kState, "state"},
    {Space::kLog, "log"},
    {Space::kUsers, "users"},
    {Space::kAlarmIO, "alarm-io"},
    {Space::kRecordState, "record-state"},
    {Space::kEncodeInfo, "encode-info"},
    {Space::kDiskState, "disk-state"},
    {Space::kConfigFile, "config-file"},
    {Space::kUserLock, "user-lock"},
    {Space::kVideoEffect, "video-effect"},
};

}  // namespace

const char* spaceName(Space space) {
    for (const auto& s : kSpaces) {
        if (s.space == space) {
            return s.name;
        }
    }
    return "?";
}

bool spaceByName(const std::string& name, Space* space) {
    for (const auto& s : kSpaces) {
        if (name == s.name) {
            *space = s.space;
            return true;
        }
    }
    return false;
}

bool spaceOfStore(uint32_t store, Space* space) {
    if (store < static_cast<uint32_t>(Space::kState) ||
        store > static_cast<uint32_t>(Space::kVideoEffect)) {
        return false;
    }
    *space = static_cast<Space>(store);
    return true;
}

const RecordRule* recordRule(Space space, uint32_t number) {
    static const R users = exact(298480, R::kDevice);
    static const R diskState = exact(132, R::kDevice);
    static const R videoEffect = exact(4);
    static const R recordState{0, R::kChannels, 0, R::kDevice};
    static const R perType = anySize(0);
    static const R alarmIO = anySize(0, R::kDevice);  // one record per type for the device
    static const R deviceFile = anySize(0, R::kDevice);
    const std::map<uint32_t, R>* table = nullptr;
    switch (space) {
        case Space::kConfig:
            table = &configRules();
            break;
        case Space::kAbility:
            table = &abilityRules();
            break;
        case Space::kState:
            table = &stateRules();
            break;
        case Space::kUsers:
            return &users;
        case Space::kDiskState:
            return &diskState;
        case Space::kVideoEffect:
            return &videoEffect;
        case Space::kRecordState:
            return &recordState;
        case Space::kLog:
            return &perType;
        case Space::kAlarmIO:
            return &alarmIO;
        case Space::kEncodeInfo:
        case Space::kConfigFile:
            return &deviceFile;
        case Space::kUserLock:
            return nullptr;
    }
    if (!table) {
        return nullptr;
    }
    auto it = table->find(number);
    return it == table->end() ? nullptr : &it->second;
}

}  // namespace devsim
