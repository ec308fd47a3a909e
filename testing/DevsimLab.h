#pragma once

// The device simulator in a device namespace of a NetnsLab: writes a device
// list, starts devsim with it, waits for its status file and reads the
// devices' ids and service ports back.
//
// Two shapes: one simulator playing `count` devices at device namespace 0's
// address (each on a port of its own), or one simulator per device line,
// each bound to the line's ip= (an address of device namespace 0), so every
// device has its own address and all may listen on the same port.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testing/NetnsLab.h"
#include "testing/TempDir.h"

namespace orlextest {

// The value of word key= in a devsim device-list or journal line ("ch=0
// command=10 len=20"); empty when missing.
std::string devsimWord(const std::string& line, const std::string& key);

struct DevsimDevice {
    uint16_t id0 = 0;
    uint16_t id1 = 0;
    uint16_t port = 0;
    std::string ip;
    std::string uid;
};

class DevsimLab {
public:
    // count devices in device namespace 0 of lab, all at that namespace's
    // address; extra arguments (faults, timings) are passed on, deviceWords
    // ("channels=2") are added to every line of the device list.
    DevsimLab(const NetnsLab& lab, int count, const std::vector<std::string>& extra = {},
              const std::string& deviceWords = std::string());
    // One simulator per line of deviceLines (devsim's device-list words; each
    // line needs ip= and should name its id0=/id1=, port=), bound to that ip.
    // extra goes to every simulator, lineExtra[i] (when given) to line i's only.
    DevsimLab(const NetnsLab& lab, const std::vector<std::string>& deviceLines,
              const std::vector<std::string>& extra = {},
              const std::vector<std::vector<std::string>>& lineExtra = {});
    ~DevsimLab();
    DevsimLab(const DevsimLab&) = delete;
    DevsimLab& operator=(const DevsimLab&) = delete;

    // True once every simulator runs and reported its devices.
    bool ok() const { return m_ok; }
    const std::vector<DevsimDevice>& devices() const { return m_devices; }
    // Folder where devsim stores received firmware.
    const std::string& upgradeDir() const { return m_upgradeDir; }
    // Scratch folder of the test (removed at the end).
    const std::string& dir() const { return m_dir; }
    // The first simulator's status file (one line per device with uid=, ip=, port=).
    const std::string& statusFile() const { return m_sims.front().statusFile; }
    // SDK requests the simulators received so far, one "device I ..." line
    // each, oldest first (simulator by simulator in the per-line shape).
    std::vector<std::string> journal() const;
    // The requests of simulator s only (the per-line shape: of device line s).
    std::vector<std::string> journalOf(size_t s) const;
    // Stops simulator s (its devices vanish from the network); the journal stays.
    void stop(size_t s);
    // The journal lines added since the last call (or since the start), simulator by simulator.
    std::vector<std::string> newRequests();

private:
    struct Sim {
        pid_t pid = -1;
        std::string statusFile;
        std::string journalFile;
        size_t seen = 0;  // journal lines newRequests() handed out
    };
    // Starts one simulator on listFile with args; false when it did not report ready.
    bool startSim(const NetnsLab& lab, const std::string& listFile,
                  const std::vector<std::string>& args, size_t expected);

    bool m_ok = false;
    std::unique_ptr<TempDir> m_tmp;  // removed after the simulators stopped
    std::string m_dir;
    std::string m_upgradeDir;
    std::vector<Sim> m_sims;
    std::vector<DevsimDevice> m_devices;
};

}  // namespace orlextest
