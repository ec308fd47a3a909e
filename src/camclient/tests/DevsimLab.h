#pragma once

// The device simulator in a device namespace of a NetnsLab: writes a device
// list, starts devsim with it, waits for its status file and reads the
// devices' ids and service ports back.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NetnsLab.h"
#include "testing/TempDir.h"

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
    ~DevsimLab();
    DevsimLab(const DevsimLab&) = delete;
    DevsimLab& operator=(const DevsimLab&) = delete;

    // True once devsim runs and reported every device.
    bool ok() const { return m_ok; }
    const std::vector<DevsimDevice>& devices() const { return m_devices; }
    // Folder where devsim stores received firmware.
    const std::string& upgradeDir() const { return m_upgradeDir; }
    // Scratch folder of the test (removed at the end).
    const std::string& dir() const { return m_dir; }
    // devsim's status file (one line per device with uid=, ip=, port=).
    const std::string& statusFile() const { return m_statusFile; }
    // SDK requests devsim received so far, one "device I ..." line each, oldest first.
    std::vector<std::string> journal() const;
    // The journal lines added since the last call (or since the start).
    std::vector<std::string> newRequests();

private:
    bool m_ok = false;
    pid_t m_pid = -1;
    std::unique_ptr<orlextest::TempDir> m_tmp;  // removed after the simulator stopped
    std::string m_dir;
    std::string m_upgradeDir;
    std::string m_statusFile;
    std::string m_journalFile;
    size_t m_seen = 0;
    std::vector<DevsimDevice> m_devices;
};
