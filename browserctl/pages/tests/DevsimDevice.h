#pragma once

// The harness's device on the device simulator, in-process on loopback: one
// device of a kq410 profile (tools/devsim/profiles/kq410.txt), reached through
// the device engine CCtl with the real adapter, logged in. Seeds go in as
// record lines, faults as devsim faults; writes come from devsim's journal
// with their bytes. Texts show as "T<id>" and keys as themselves unless the
// device is made with real texts (the engine's Chinese table and chs.ini).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browserctl/pages/tests/PageHarness.h"

class CCtl;
class CCtlPageControl;

namespace devsim {
class Simulator;
struct SimOptions;
}  // namespace devsim

namespace pagestest {

// Where the simulator runs: its address (it listens and is logged in to
// there), changes to its options, and the place its start runs in (a network
// namespace of the test; null: the calling thread).
struct DevsimPlace {
    std::string address = "127.0.0.1";
    std::function<void(devsim::SimOptions&)> options;
    std::function<bool(const std::function<bool()>&)> start;
};

class DevsimDevice : public HarnessDevice {
public:
    // words: the device line ("channels=4 profile=recorder,mask-rights"; its user=
    // and password= are the account logged in with, admin/admin by default); window:
    // the engine's windows (any window of the test). ok() tells whether it runs.
    DevsimDevice(const std::string& words, HWND window, bool realTexts = false,
                 const DevsimPlace& place = DevsimPlace());
    ~DevsimDevice() override;

    bool ok() const { return m_ok; }
    CCtl& Engine() { return *m_engine; }
    devsim::Simulator& Simulator() { return *m_sim; }
    // The SDK requests since the last call, oldest first ("ability ch=0 type=53").
    std::vector<std::string> NewRequests();
    // The control's OnEventNotify events the pages fired, as "a,b,c,text".
    const std::vector<std::string>& Notifies() const { return m_notifies; }

    IPageControl& Control() override;
    int Login() const override { return m_login; }
    void SeedRecord(uint32_t command, int channel, const std::vector<uint8_t>& bytes) override;
    void SeedAbility(int type, const std::vector<uint8_t>& bytes) override;
    void SeedState(int type, const std::vector<uint8_t>& bytes) override;
    // A record of another space by its seed name ("alarm-io", number = type).
    void SeedStore(const std::string& space, uint32_t number, const std::vector<uint8_t>& bytes);
    void FailRead(uint32_t command) override;
    void FailWrite(uint32_t command) override;
    void FailAbility(int type) override;
    void FailState(int type) override;
    void ClearFaults() override;
    std::vector<uint8_t> Stored(uint32_t command, int channel) override;
    std::vector<DeviceWrite> NewWrites() override;
    std::vector<std::string> NewOperations() override;
    std::vector<int> CloseCodes() override { return m_closedWith; }
    void FailRestore(int mask) override;
    void RefuseImport() override;
    void SetDeviceClock(const SDK_TIME& time) override;
    bool DeviceClock(SDK_TIME* time) override;
    void SeedWorkModes(const std::vector<uint8_t>& modes) override;
    int Reboots() override;

private:
    void Seed(const std::string& line);
    void Fault(const std::string& fault);
    // Moves devsim's journal lines into m_requests.
    void Drain();

    bool m_ok = false;
    std::string m_dir;
    std::unique_ptr<devsim::Simulator> m_sim;
    std::unique_ptr<CCtl> m_engine;
    std::unique_ptr<CCtlPageControl> m_pages;
    std::unique_ptr<IPageControl> m_texts;  // the "T<id>" texts over m_pages
    int m_login = 0;
    std::vector<std::string> m_requests;  // drained, not yet handed out
    size_t m_writesSeen = 0;
    size_t m_writesSeen0 = 0;  // the requests of the login, before any page
    size_t m_requestsSeen = 0;
    size_t m_operationsSeen = 0;
    std::vector<std::string> m_faults;
    std::vector<int> m_closedWith;
    std::vector<std::string> m_notifies;
};

}  // namespace pagestest
