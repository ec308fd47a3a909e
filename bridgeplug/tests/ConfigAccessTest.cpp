// Configuration, state and ability records through the adapter, against the simulator: the
// adapter's size table read and written (what the device received, short buffers, copies
// only when they fit), the refused commands, the record list of command 5, the disk
// operation of command 80, waits, the caller's-buffer kinds, abilities, states and channel
// colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bridgeplug/tests/AdapterLab.h"
#include "tools/devsim/ChannelEntries.h"
#include "tools/devsim/EncodeSlices.h"

namespace {

using adaptertest::AdapterLab;

// The adapter's size table as the browser control's pages rely on it: read size (0: read
// straight), write size (0: written straight).
struct Sizes {
    uint32_t command;
    uint32_t get;
    uint32_t set;
};
std::vector<Sizes> sizeTable() {
    std::vector<Sizes> t = {
        {1, 212, 212},       {2, 1852, 1852},   {3, 372, 372},      {6, 1916, 1916},
        {7, 142956, 142956}, {10, 20, 20},      {12, 9448, 9448},   {13, 56, 56},
        {17, 936, 936},      {18, 12, 12},      {19, 8, 8},         {27, 1382, 1382},
        {28, 288, 288},      {29, 308, 308},    {33, 424, 424},     {34, 16, 16},
        {35, 24452, 24452},  {37, 1040, 1040},  {38, 3396, 3396},   {39, 21384, 21384},
        {40, 192, 192},      {43, 2624, 2624},  {44, 648, 648},     {45, 24452, 24452},
        {46, 32, 32},        {47, 348, 348},    {48, 1398, 1398},   {49, 128, 128},
        {62, 0, 134640},     {65, 160, 160},    {66, 192, 192},     {67, 180, 180},
        {81, 232, 232},      {82, 532, 532},    {83, 36, 36},       {84, 20, 20},
        {85, 168, 168},      {86, 3400, 3400},  {87, 18364, 18364}, {88, 224, 224},
        {89, 20, 20},        {90, 9224, 0},     {91, 552, 0},       {92, 0, 36},
        {93, 0, 36},         {94, 0, 40},       {95, 0, 40},        {96, 0, 4},
        {97, 26276, 26276},  {98, 84, 84},      {99, 32772, 32772}, {100, 2108, 2108},
        {101, 136, 136},     {102, 2044, 2044}, {103, 1156, 0},     {104, 148, 0},
        {108, 84, 84},       {113, 1028, 1028}, {114, 424, 424},    {115, 72, 72},
        {116, 1180, 1180},   {117, 192, 192},   {118, 36, 36},      {231, 36, 36},
        {240, 88, 88},       {241, 64, 64},     {242, 3848, 3848},  {244, 49156, 49156},
    };
    for (uint32_t c = 53; c <= 61; ++c) {
        t.push_back(Sizes{c, 134640, 134640});
    }
    return t;
}

// A record of n bytes that tells its bytes apart.
std::string pattern(size_t n, uint8_t seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>(seed + i * 7);
    }
    return s;
}

class ConfigAccessTest : public AdapterLab {
protected:
    void seed(const std::string& line, int device = 0) {
        std::string error;
        ASSERT_TRUE(m_sim->seedRecords(device, line, &error)) << line << ": " << error;
    }
    // Nothing reached either library or the device.
    void expectNoCall(const std::string& what) {
        EXPECT_TRUE(sdkCalls().empty()) << what;
        EXPECT_TRUE(deviceRequests().empty()) << what;
    }
};

TEST_F(ConfigAccessTest, SizeTableReadsThroughScratchRecords) {
    for (const auto& row : sizeTable()) {
        if (row.get == 0) {
            continue;
        }
        const std::string what = "command " + std::to_string(row.command);
        seed("config " + std::to_string(row.command) +
             " ch=0 fill=0x5A u32@0=" + std::to_string(row.command));
        const std::string want = deviceRecord(0, row.command, 0);
        ASSERT_EQ(want.size(), row.get) << what;
        // A buffer of the record's size takes it; the library read a record of that size.
        std::vector<uint8_t> buf(row.get + 8, 0xCC);
        unsigned returned = 0;
        EXPECT_EQ(
            m_sdk->GetDevConfig(m_login, row.command, 0, buf.data(), row.get, &returned, 0, 0, 0),
            1)
            << what;
        EXPECT_EQ(returned, row.get) << what;
        EXPECT_EQ(std::string(buf.begin(), buf.begin() + row.get), want) << what;
        EXPECT_EQ(buf[row.get], 0xCC) << what;
        EXPECT_EQ(
            sdkCalls(),
            expand({"SDK_GetDevConfig loginId={login} command=" + std::to_string(row.command) +
                    " channel=0 buf=ptr len=" + std::to_string(row.get) +
                    " retLen=ptr waitMs=10000 input=null"}))
            << what;
        // One byte short: the device answered, nothing is copied.
        std::vector<uint8_t> small(row.get - 1, 0xCC);
        EXPECT_EQ(m_sdk->GetDevConfig(m_login, row.command, 0, small.data(), row.get - 1, &returned,
                                      5000, 0, 0),
                  -1)
            << what;
        EXPECT_EQ(small, std::vector<uint8_t>(row.get - 1, 0xCC)) << what;
        EXPECT_EQ(sdkCalls().size(), 1u) << what;
    }
}

TEST_F(ConfigAccessTest, SizeTableWritesExactlyTheRecord) {
    for (const auto& row : sizeTable()) {
        if (row.set == 0) {
            continue;
        }
        const std::string what = "command " + std::to_string(row.command);
        // A longer buffer: exactly the record's size is sent.
        const std::string record = pattern(row.set + 100, static_cast<uint8_t>(row.command));
        deviceRequests();
        EXPECT_EQ(m_sdk->SetDevConfig(m_login, row.command, 0, record.data(), row.set + 100, 500),
                  1)
            << what;
        EXPECT_EQ(
            deviceRequests(),
            (std::vector<std::string>{"set-config ch=0 command=" + std::to_string(row.command) +
                                      " len=" + std::to_string(row.set)}))
            << what;
        // The all-channel encoding record keeps the written channel's slices only, the
        // decoder's per-channel tables the written channel's entry only; the compact alarm
        // commands share one record in the device, which keeps only the part of the
        // command written (its journal line above shows the size sent); the PTZ change
        // records 92..96 edit the channel's preset and tour tables and keep nothing; a
        // write of the music file list (113) deletes the file it names.
        std::string kept = record.substr(0, row.set);
        devsim::EntryLayout entries;
        if (row.command == 87) {
            std::string stored(row.set, '\0');
            devsim::mergeChannelSlices(&stored, kept, 0);
            kept = stored;
        } else if (devsim::channelEntryLayout(devsim::Space::kConfig, row.command, &entries)) {
            std::string stored(row.set, '\0');
            devsim::mergeChannelEntry(entries, &stored, kept, 0);
            kept = stored;
        }
        const bool shared = row.command >= 54 && row.command <= 62;
        const bool ptzChange = row.command >= 92 && row.command <= 96;
        const bool musicList = row.command == 113;
        if (!shared && !ptzChange && !musicList) {
            EXPECT_EQ(deviceRecord(0, row.command, 0), kept) << what;
        }
        EXPECT_EQ(
            sdkCalls(),
            expand({"SDK_SetDevConfig loginId={login} command=" + std::to_string(row.command) +
                    " channel=0 buf=" + rec(record.data(), row.set) +
                    " len=" + std::to_string(row.set) + " waitMs=10000"}))
            << what;
        // One byte short: the device hears nothing.
        EXPECT_EQ(m_sdk->SetDevConfig(m_login, row.command, 0, record.data(), row.set - 1, 500), -1)
            << what;
        expectNoCall(what);
    }
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 1, 0, nullptr, 300, 0), -1);
    expectNoCall("null buffer");
}

TEST_F(ConfigAccessTest, RefusedCommandsReachNothing) {
    std::vector<uint8_t> buf(4096, 0);
    unsigned returned = 0;
    for (unsigned command :
         {4u, 8u, 11u, 14u, 15u, 16u, 20u, 21u, 22u, 23u, 24u, 25u, 26u, 30u, 31u}) {
        EXPECT_EQ(m_sdk->GetDevConfig(m_login, command, 0, buf.data(), 4096, &returned, 0, 0, 0),
                  -1)
            << command;
        EXPECT_EQ(m_sdk->SetDevConfig(m_login, command, 0, buf.data(), 4096, 0), -1) << command;
        expectNoCall("command " + std::to_string(command));
    }
}

TEST_F(ConfigAccessTest, RecordListDiskOperationAndWaits) {
    const std::string list = pattern(4 * 1184, 9);
    std::vector<uint8_t> buf(4 * 1184, 0xCC);
    unsigned returned = 0;
    // Command 5: whole 1184-byte records only.
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 5, -1, buf.data(), 2500, &returned, 0, 0, 0), -1);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 5, -1, buf.data(), 0, &returned, 0, 0, 0), -1);
    expectNoCall("read of 2500 bytes");
    ASSERT_EQ(m_sdk->SetDevConfig(m_login, 5, -1, list.data(), 4 * 1184, 0), 1);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 5, -1, buf.data(), 4 * 1184, &returned, 0, 0, 0), 1);
    EXPECT_EQ(returned, 4u * 1184);
    EXPECT_EQ(std::string(buf.begin(), buf.end()), list);
    // One record's room for the device's four: nothing copied.
    std::vector<uint8_t> one(1184, 0xCC);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 5, -1, one.data(), 1184, &returned, 0, 0, 0), -1);
    EXPECT_EQ(one, std::vector<uint8_t>(1184, 0xCC));
    deviceRequests();
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 5, -1, list.data(), 2500, 0), 1);
    EXPECT_EQ(deviceRequests(), (std::vector<std::string>{"set-config ch=-1 command=5 len=2368"}));
    EXPECT_EQ(deviceRecord(0, 5, 1), list.substr(1184, 1184));
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 5, -1, list.data(), 1000, 0), -1);
    sdkCalls();
    expectNoCall("write of 1000 bytes");

    // Command 80: read its 2376 bytes; the disk operation's record by channel.
    std::vector<uint8_t> disk(2376);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 80, 0, disk.data(), 2376, &returned, 0, 0, 0), 1);
    EXPECT_EQ(returned, 2376u);
    deviceRequests();
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 80, 0, list.data(), 100, 0), 1);
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 80, 1, list.data(), 100, 0), 1);
    EXPECT_EQ(deviceRequests(), (std::vector<std::string>{"set-config ch=0 command=80 len=52",
                                                          "set-config ch=1 command=80 len=36"}));
    sdkCalls();
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 80, 2, list.data(), 100, 0), -1);
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 80, 0, list.data(), 51, 0), -1);
    expectNoCall("disk operation");

    // Waits: 0 is 10000 ms, others pass; writes always wait 10000 ms.
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 1, 0, disk.data(), 212, &returned, 5000, 0, 0), 1);
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 1, 0, disk.data(), 212, 500), 1);
    const auto calls = sdkCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find(" waitMs=5000 "), std::string::npos) << calls[0];
    EXPECT_NE(calls[1].find(" waitMs=10000"), std::string::npos) << calls[1];
}

TEST_F(ConfigAccessTest, CallerBufferKindsAndStraightCommands) {
    std::vector<uint8_t> buf(214660 + 16, 0);
    unsigned returned = 0;
    // The caller's-buffer kinds: the library writes their fixed size into the caller's buffer,
    // which must hold it (else no call at all).
    struct Fixed {
        unsigned command, size;
    } fixed[] = {{105, 214660}, {106, 20}, {107, 196}, {110, 20}, {112, 224}};
    for (const auto& f : fixed) {
        const std::string what = "command " + std::to_string(f.command);
        EXPECT_EQ(
            m_sdk->GetDevConfig(m_login, f.command, 0, buf.data(), f.size - 1, &returned, 0, 0, 0),
            -1)
            << what;
        expectNoCall(what);
        EXPECT_EQ(
            m_sdk->GetDevConfig(m_login, f.command, 0, buf.data(), f.size + 16, &returned, 0, 0, 0),
            1)
            << what;
        EXPECT_EQ(returned, f.size) << what;
        EXPECT_EQ(sdkCalls(),
                  expand({"SDK_GetDevConfig loginId={login} command=" + std::to_string(f.command) +
                          " channel=0 buf=ptr len=" + std::to_string(f.size) +
                          " retLen=ptr waitMs=10000 input=null"}))
            << what;
        deviceRequests();
    }
    // Size-checked writes pass the caller's size on.
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 103, 0, buf.data(), 1155, 0), -1);
    expectNoCall("103 short");
    EXPECT_EQ(m_sdk->SetDevConfig(m_login, 104, 0, buf.data(), 200, 0), 1);
    EXPECT_EQ(deviceRequests(), (std::vector<std::string>{"set-config ch=0 command=104 len=200"}));
    sdkCalls();

    // Straight commands: the caller's buffer and size; the library never writes beyond it.
    const uint32_t factory = 0x80000261;
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, factory, -1, buf.data(), 34, &returned, 0, 0, 0), -1);
    const std::string record = pattern(34, 3);
    ASSERT_EQ(m_sdk->SetDevConfig(m_login, factory, -1, record.data(), 34, 0), 1);
    std::vector<uint8_t> exact(40, 0xCC);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, factory, -1, exact.data(), 34, &returned, 0, 0, 0), 1);
    EXPECT_EQ(returned, 34u);
    EXPECT_EQ(std::string(exact.begin(), exact.begin() + 34), record);
    EXPECT_EQ(exact[34], 0xCC);
    std::vector<uint8_t> small(30, 0xCC);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, factory, -1, small.data(), 30, &returned, 0, 0, 0), -1);
    EXPECT_EQ(small, std::vector<uint8_t>(30, 0xCC));
    sdkCalls();
    deviceRequests();
    // A request block: the input word and its length travel on the straight path (the pane
    // command with no output buffer); on the scratch path the library gets neither.
    const int32_t block[6] = {1, 1, 0, 0, 0, 0};
    const auto input = reinterpret_cast<intptr_t>(block);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 422, 1, nullptr, 0, nullptr, 5000, input, 24), 1);
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 1, 0, buf.data(), 212, &returned, 0, input, 24), 1);
    EXPECT_EQ(sdkCalls(),
              expand({"SDK_GetDevConfig loginId={login} command=422 channel=1 buf=null len=0 "
                      "retLen=ptr waitMs=5000 input=" +
                          rec(block, 24),
                      "SDK_GetDevConfig loginId={login} command=1 channel=0 buf=ptr len=212 "
                      "retLen=ptr waitMs=10000 input=null"}));
    EXPECT_EQ(deviceRequests(), (std::vector<std::string>{"get-config ch=1 command=422 len=0 in=24",
                                                          "get-config ch=0 command=1 len=0"}));
}

TEST_F(ConfigAccessTest, AbilitiesAndStates) {
    struct Ability {
        int type;
        int size;
    };
    const Ability scratch[] = {
        {33, 4},  {35, 64}, {61, 64}, {40, 1},  {53, 1},  {41, 24},   {43, 24},  {42, 20}, {45, 20},
        {62, 20}, {44, 8},  {46, 4},  {59, 4},  {65, 4},  {47, 8328}, {48, 128}, {51, 32}, {60, 32},
        {52, 16}, {54, 16}, {57, 16}, {63, 16}, {64, 16}, {55, 156},  {56, 12},  {58, 52},
    };
    std::vector<uint8_t> buf(9000, 0xCC);
    int returned = -5;
    for (const auto& a : scratch) {
        const std::string what = "ability " + std::to_string(a.type);
        seed("ability " + std::to_string(a.type) + " fill=0x33");
        EXPECT_EQ(m_sdk->QueryDevAbility(m_login, a.type, buf.data(), a.size - 1, &returned, 100),
                  -1)
            << what;
        EXPECT_EQ(returned, -5) << what;
        expectNoCall(what);
        std::fill(buf.begin(), buf.end(), 0xCC);
        EXPECT_EQ(m_sdk->QueryDevAbility(m_login, a.type, buf.data(), a.size + 10, &returned, 100),
                  1)
            << what;
        EXPECT_EQ(returned, a.size) << what;
        EXPECT_EQ(buf[a.size - 1], 0x33) << what;
        EXPECT_EQ(buf[a.size], 0xCC) << what;
        EXPECT_EQ(sdkCalls(),
                  expand({"SDK_QueryAbility loginId={login} type=" + std::to_string(a.type) +
                          " out=ptr size=" + std::to_string(a.size) + " retLen=ptr waitMs=10000"}))
            << what;
        deviceRequests();
        returned = -5;
    }
    // The straight abilities the control reads, at their sizes.
    const Ability straight[] = {{105, 16}, {125, 48}, {129, 40}, {130, 16}, {132, 20},
                                {136, 16}, {150, 76}, {702, 32}, {703, 32}, {704, 16}};
    for (const auto& a : straight) {
        EXPECT_EQ(m_sdk->QueryDevAbility(m_login, a.type, buf.data(), 512, &returned, 100), 1)
            << a.type;
        EXPECT_EQ(returned, a.size) << a.type;
    }
    sdkCalls();
    deviceRequests();
    // The version text: at least 48 bytes of room.
    EXPECT_EQ(m_sdk->QueryDevAbility(m_login, 50, buf.data(), 47, &returned, 100), -1);
    expectNoCall("ability 50 short");
    EXPECT_EQ(m_sdk->QueryDevAbility(m_login, 50, buf.data(), 64, &returned, 100), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(buf.data()), "V1.0.0 build 260101");
    // Library failures leave 0 in returned.
    returned = 9;
    EXPECT_EQ(m_sdk->QueryDevAbility(m_login, 77, buf.data(), 64, &returned, 100), -1);
    EXPECT_EQ(returned, 0);
    returned = 9;
    EXPECT_EQ(m_sdk->QueryDevAbility(424242, 40, buf.data(), 1, &returned, 100), -1);
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(m_sdk->QueryDevAbility(m_login, 40, nullptr, 1, &returned, 100), -1);
    EXPECT_EQ(m_sdk->QueryDevAbility(m_login, 40, buf.data(), 1, nullptr, 100), -1);
    sdkCalls();
    deviceRequests();

    // States: four types, each through its record; the wait is always 10000 ms.
    const Ability states[] = {{4, 388}, {8, 4}, {15, 1004}, {40, 192}};
    for (const auto& s : states) {
        EXPECT_EQ(m_sdk->QueryDevState(m_login, s.type, buf.data(), 2000, &returned, 1), 1)
            << s.type;
        EXPECT_EQ(returned, s.size) << s.type;
        EXPECT_EQ(sdkCalls(),
                  expand({"SDK_QueryDevInfo loginId={login} type=" + std::to_string(s.type) +
                          " out=ptr size=" + std::to_string(s.size) + " retLen=ptr waitMs=10000"}))
            << s.type;
    }
    std::fill(buf.begin(), buf.end(), 0xCC);
    EXPECT_EQ(m_sdk->QueryDevState(m_login, 4, buf.data(), 387, &returned, 1), -1);
    EXPECT_EQ(buf[0], 0xCC);
    EXPECT_EQ(sdkCalls().size(), 1u);
    deviceRequests();
    EXPECT_EQ(m_sdk->QueryDevState(m_login, 5, buf.data(), 2000, &returned, 1), -1);
    EXPECT_EQ(m_sdk->QueryDevState(m_login, 4, nullptr, 2000, &returned, 1), -1);
    EXPECT_EQ(m_sdk->QueryDevState(m_login, 4, buf.data(), 2000, nullptr, 1), -1);
    expectNoCall("states refused");
}

TEST_F(ConfigAccessTest, ChannelColours) {
    int k[4] = {0, 0, 0, 0};
    EXPECT_EQ(m_sdk->GetChannelColor(m_login, 1, &k[0], &k[1], &k[2], &k[3]), 1);
    EXPECT_EQ(std::vector<int>(k, k + 4), (std::vector<int>{128, 128, 128, 128}));
    EXPECT_EQ(sdkCalls(),
              expand({"SDK_GetDevConfig loginId={login} command=1 channel=0 buf=ptr len=212 "
                      "retLen=ptr waitMs=10000 input=null",
                      "SDK_GetDevConfig loginId={login} command=3 channel=-1 buf=ptr len=1488 "
                      "retLen=ptr waitMs=10000 input=null"}));
    // k1 at 240, k2 at 243, k3 at 241, k4 at 242; all channels written back whole.
    deviceRequests();
    EXPECT_EQ(m_sdk->SetChannelColor(m_login, 1, 1, 2, 3, 4), 1);
    EXPECT_EQ(deviceRequests(), (std::vector<std::string>{"get-config ch=0 command=1 len=0",
                                                          "get-config ch=-1 command=3 len=0",
                                                          "set-config ch=-1 command=3 len=1488"}));
    EXPECT_EQ(deviceRecord(0, 3, 1).substr(240, 4), std::string("\x01\x03\x04\x02", 4));
    EXPECT_EQ(m_sdk->GetChannelColor(m_login, 1, &k[0], &k[1], &k[2], &k[3]), 1);
    EXPECT_EQ(std::vector<int>(k, k + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(m_sdk->SetChannelColorEx(m_login, 2, 5, 6, 7, 8, 3, 9), 1);
    EXPECT_EQ(deviceRecord(0, 3, 2).substr(240, 6), std::string("\x05\x07\x08\x06\x01\x09", 6));
    EXPECT_EQ(deviceRecord(0, 3, 1).substr(240, 4), std::string("\x01\x03\x04\x02", 4));
    EXPECT_EQ(m_sdk->SetChannelColorEx(m_login, 2, 5, 6, 7, 8, 0, 9), 1);
    EXPECT_EQ(deviceRecord(0, 3, 2)[244], 0);
    // Channel 4 of a four-channel device: the count is read, nothing written.
    sdkCalls();
    deviceRequests();
    EXPECT_EQ(m_sdk->SetChannelColorEx(m_login, 4, 1, 1, 1, 1, 1, 1), -1);
    EXPECT_EQ(deviceRequests(), (std::vector<std::string>{"get-config ch=0 command=1 len=0"}));
    EXPECT_EQ(m_sdk->GetChannelColor(m_login, -1, &k[0], &k[1], &k[2], &k[3]), -1);
    EXPECT_EQ(m_sdk->SetChannelColor(0, 0, 1, 1, 1, 1), -1);
    sdkCalls();
    expectNoCall("bad channel and login");
    // A one-channel device.
    EXPECT_EQ(m_sdk->SetChannelColor(m_login1, 0, 10, 20, 30, 40), 1);
    EXPECT_EQ(m_sdk->GetChannelColor(m_login1, 0, &k[0], &k[1], &k[2], &k[3]), 1);
    EXPECT_EQ(std::vector<int>(k, k + 4), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(m_sdk->GetChannelColor(m_login1, 1, &k[0], &k[1], &k[2], &k[3]), -1);
}

}  // namespace
