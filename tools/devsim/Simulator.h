#pragma once

// The device simulator: N devices from a list file (or generated), their UDP search side,
// their TCP service ports, fault modes and the control file. Tests run it in-process; the
// devsim program wraps it with a command line.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/SimContext.h"

namespace devsim {

class AnalysisModule;
class MusicReceiver;
class SearchResponder;
class ServiceServer;

class Simulator {
public:
    explicit Simulator(SimOptions options);
    ~Simulator();

    // Loads the devices, opens every socket and starts the threads; writes the status file.
    // False with *error (nothing keeps running then).
    bool start(std::string* error);
    // Stops every thread and closes every socket. Idempotent.
    void stop();

    // The device at index i (valid while the simulator lives; lock its mutex to read).
    SimDevice& device(size_t i) { return *m_ctx.devices.at(i); }
    // The fault modes (tests change them while the simulator runs).
    FaultSet& faults() { return m_ctx.faults; }

    // Sends an alarm of `type` with `channel` active to the device's listening SDK clients.
    int raiseAlarm(int device, uint32_t type, int channel);
    // The same with a channel mask (bit i: byte i of the 32-byte payload is 1); the disk-full
    // alarm 0x2106 carries the mask's low byte as its one byte.
    int raiseAlarmMask(int device, uint32_t type, uint32_t mask);
    // An alarm of `type` whose payload has `length` bytes whatever the type asks for.
    int raiseMalformed(int device, uint32_t type, size_t length);
    // Drops the device's SDK sessions.
    int dropSessions(int device);
    // Takes the device off the network for ms: its SDK sessions end, new ones are refused.
    void goOffline(int device, int ms);
    // Sends an analysis overlay report (three values) of a channel to the device's clients.
    int sendAnalysis(int device, int channel, int32_t a, int32_t b, int32_t c);
    // Seeds records of a running device from record lines (RecordSeed.h), one per line.
    // False with *error (nothing stored for the bad line and those after it).
    bool seedRecords(int device, const std::string& lines, std::string* error);

    // Applies a control-file text: "fault FAULT" lines replace the faults (added to those of
    // the command line); "alarm DEV TYPE MASK", "malformed DEV TYPE LEN", "offline DEV MS",
    // "analysis DEV CH A B C", "record DEV ..." and "disconnect DEV" lines run once each,
    // those past *executed only. False with *error on a bad line (nothing applied).
    bool applyControl(const std::string& text, size_t* executed, std::string* error);

    // One line per device: index, ids, port, address, MAC, UID, name; then the upgrade
    // folder and "ready".
    std::string statusText();

    // Analysis module i (valid while the simulator runs).
    AnalysisModule& analysisModule(size_t i) { return *m_modules.at(i); }
    size_t analysisModuleCount() const { return m_modules.size(); }

private:
    bool loadDevices(std::string* error);
    // Reads the seed lines of a file into book. False with *error.
    bool loadSeeds(const std::string& path, SeedBook* book, std::string* error);
    void useBindIp(SimDevice::Profile* profile, int index) const;
    void controlLoop();
    bool startAnalysisModules(std::string* error);
    bool startMusicReceivers(std::string* error);

    SimContext m_ctx;
    std::unique_ptr<SearchResponder> m_search;
    std::unique_ptr<ServiceServer> m_service;
    std::vector<std::unique_ptr<AnalysisModule>> m_modules;
    std::vector<std::unique_ptr<MusicReceiver>> m_music;
    std::thread m_control;
    bool m_running = false;
};

// Parses the devsim command line into options. False with *error (or *help for --help).
bool parseCommandLine(int argc, char** argv, SimOptions* options, bool* help, int* runMs,
                      std::string* error);
// Usage text of the command line.
const char* usageText();

}  // namespace devsim
