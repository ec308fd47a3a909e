#pragma once

// Settings of one simulator run (the command line fills them; tests set them directly).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/devsim/MediaClip.h"

namespace devsim {

struct SimOptions {
    // Devices: the list file (one device per line, with seed lines of RecordSeed.h) or,
    // without one, `count` generated ones.
    std::string devicesFile;
    int count = 1;
    // More seed lines (record and profile lines) for the devices; read before the device
    // list's own seed lines.
    std::string recordsFile;

    // TCP service ports bind here; port base + index unless a device names its port
    // (base 0: ephemeral ports, reported in the status file).
    std::string bindIp = "0.0.0.0";
    uint16_t portBase = 37777;

    // UDP: the interface to pin sends and the group membership to (empty: by route).
    std::string iface;
    uint16_t probePort = 6000;
    uint16_t probeReplyPort = 6001;
    std::string mcastGroup = "230.1.1.1";
    uint16_t mcastPort = 50002;  // 0 disables a listener
    uint16_t mcastReplyPort = 50001;
    uint16_t mcast2Port = 40002;
    uint16_t mcast2ReplyPort = 40001;
    uint16_t bcastPort = 50009;
    uint16_t bcastReplyPort = 50008;
    // "auto": multicast requests are answered to the group, the others by broadcast;
    // "unicast": to the sender's address; an IPv4 address: to that address.
    std::string replyTo = "auto";

    int replySpacingUs = 500;  // device i answers a search i x this later
    int rebootMs = 3000;       // silence of the search channel after a reboot request
    // The restart after a configuration import or a repartition: offline for this long (0: the
    // device stays online, so a client may go on with its session).
    int restartMs = 0;
    int upgradeStepMs = 100;   // spacing of the upgrade progress reports
    uint64_t maxUpgradeBytes = 1ull << 30;
    std::string upgradeDir;     // empty: a new folder under $TMPDIR
    bool alarmOnListen = true;  // a motion alarm on channel 0 right after StartListen

    // Media clips: the main stream (live stream type 2, playback and download) and the sub
    // stream (live stream type 3). The codec is the device's.
    ClipProfile mainClip{1280, 720, 25, false};
    ClipProfile subClip{704, 576, 25, false};

    std::vector<std::string> faults;
    std::string controlFile;  // re-read when it changes: fault lines and actions
    std::string statusFile;   // written once the servers run
    // Every SDK request received is appended here as one line (empty: none); each
    // device also keeps its recent lines (SimDevice::sdkRequests).
    std::string journalFile;
    // Journal lines of configuration writes carry the record: " data=" and its bytes in hex.
    bool journalBytes = false;
    bool verbose = false;

    // Analysis modules (AnalysisModule.h): module i takes command port analysisPort + i
    // (0: ephemeral) on bindIp; all share the search port (0: none).
    int analysisModules = 0;
    uint16_t analysisPort = 13004;
    uint16_t analysisSearchPort = 13000;
    int analysisFragment = 1008;

    // Music receivers (MusicReceiver.h): device i takes musicPort + i (0: none) on bindIp
    // and on each of musicAddrs (those only while bindIp is not the wildcard).
    uint16_t musicPort = 0;
    std::vector<std::string> musicAddrs;
};

}  // namespace devsim
