#pragma once

// One simulated device: its identity (ids, payload of the search channel), key, account,
// ports, stored SDK records and counters. Every member is guarded by `mutex`; the protocol
// servers of the simulator share one instance per device.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/devsim/DeviceLog.h"
#include "tools/devsim/RecordSeed.h"
#include "tools/devsim/RecordStore.h"
#include "tools/devsim/SearchPacket.h"

namespace devsim {

struct SimDevice {
    // Identity as read from the device list (or generated).
    struct Profile {
        uint16_t id0 = 0;
        uint16_t id1 = 0;
        std::string name, ip, mask, gateway, mac, dns1, dns2, model, devno, vendor, hwVersion,
            version, uuid, cmei, user, password, key;
        // TCP service port: SDK sessions and firmware upgrades (told apart by their first
        // bytes). 0: the simulator's port base plus the index, or ephemeral.
        uint16_t port = 0;
        uint8_t channels = 1;
        // Media: H.265 instead of H.264 video, G.711 µ-law instead of A-law audio.
        bool h265 = false;
        bool ulaw = false;
        // Seed profiles of the device file (profile=a,b) and users the device has locked
        // out (locked=a,b).
        std::vector<std::string> profiles;
        std::vector<std::string> locked;
    };

    // Builds the device from its profile; `index` is its place in the list.
    SimDevice(int index, const Profile& profile);

    // Default profile of the device at `index` (ids, addresses and texts derived from it).
    static Profile defaultProfile(int index);

    // Parses one line of a device list ("key=value ..."); unknown keys are an error.
    // Missing keys keep the defaults of `index`. False with *error set on a bad line.
    static bool parseProfile(const std::string& line, int index, Profile* profile,
                             std::string* error);

    // The 12 hex digits of the MAC text.
    static std::string macDigits(const std::string& macText);
    // The six MAC bytes of the current payload's MAC text (zero when unparsable). Call with
    // `mutex` held.
    void macBytes(uint8_t out[6]);

    const int index;
    std::mutex mutex;
    uint16_t id0;
    uint16_t id1;
    Payload payload{};
    std::array<uint8_t, kKeySize> key{};
    std::string user;
    std::string password;
    uint8_t channels;
    bool h265;
    bool ulaw;
    uint16_t port;  // bound service port once the servers run (also payload offset 0)
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point silentUntil;  // reboot: search channel silent

    // SDK side.
    RecordStore store;                // configuration records, abilities, states, stores
    std::vector<RecordSeed> seeds;    // of the device file, after the built-in ones
    // The abilities the device answers when its profiles list them (abilities lines);
    // otherwise every ability answers.
    std::set<uint32_t> abilities;
    bool abilitiesListed = false;
    std::set<std::string> lockedOut;  // user names locked out
    std::vector<std::string> lockedSeed;
    std::vector<uint8_t> deviceTime;  // last SDK_TIME set
    // Until then the device refuses SDK sessions (offline or rebooting).
    std::chrono::steady_clock::time_point offlineUntil;
    // The configuration records as a set of (command, channel): count() is 1 for a record
    // stored at that address (the table's channel rule applied).
    struct ConfigRecords {
        const RecordStore& store;
        size_t count(const std::pair<uint32_t, int32_t>& key) const {
            return store.has(Space::kConfig, key.first, key.second) ? 1 : 0;
        }
    } records{store};
    int resets = 0;
    uint32_t lastResetMask = 0;
    int64_t talkBytes = 0;
    // The latest SDK requests as journal lines ("live ch=0 stream=3"), oldest first; at
    // most kMaxSdkRequests.
    static constexpr size_t kMaxSdkRequests = 256;
    std::deque<std::string> sdkRequests;
    // The device log (seeded with the day the device starts; kept over resets).
    DeviceLog log;

    // Upgrade side.
    int upgrades = 0;  // completed transfers
    std::string lastUpgradeFile;
    std::string lastUpgradeName;
    std::string lastUpgradeSha256;
    uint64_t lastUpgradeSize = 0;

    // Puts back the device's SDK records: the built-in ones, then the device file's seeds
    // (after construction, a change of the channel count and a full reset). Call with
    // `mutex` held (or before the servers run).
    void seedRecords();
    // The records as seedRecords() leaves them, into target (cleared first).
    void seedInto(RecordStore& target);
    // ResetDefault of the areas of mask (not the full reset): the seeded records of each
    // area's commands come back (ConfigFile.h lists the areas). Call with `mutex` held.
    void restoreAreas(uint32_t mask);
    // The placeholders of this device's seeds. Call with `mutex` held.
    SeedContext seedContext();
};

}  // namespace devsim
