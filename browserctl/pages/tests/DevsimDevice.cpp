#include "browserctl/pages/tests/DevsimDevice.h"

#include <cstdlib>
#include <sstream>

#include "browserctl/core/CCtl.h"
#include "browserctl/pages/engine/CCtlPageControl.h"
#include "testing/DevsimLab.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace pagestest {

namespace {

// The engine's calls with texts as "T<id>" and keys as themselves, the rows'
// way of telling which text a control got.
class TextIdsControl : public IPageControl {
public:
    explicit TextIdsControl(IPageControl& inner) : m_inner(inner) {}
    int GetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                     int* returned, void* query, int querySize, int waitMs) override {
        return m_inner.GetDevConfig(login, command, channel, buffer, size, returned, query,
                                    querySize, waitMs);
    }
    int SetDevConfig(int login, uint32_t command, int channel, const void* buffer,
                     int size) override {
        return m_inner.SetDevConfig(login, command, channel, buffer, size);
    }
    int QueryDevAbility(int login, int type, void* buffer, int size, int* returned) override {
        return m_inner.QueryDevAbility(login, type, buffer, size, returned);
    }
    int QueryDevState(int login, int type, void* buffer, int size, int* returned) override {
        return m_inner.QueryDevState(login, type, buffer, size, returned);
    }
    int AdapterGetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                            int* returned, int waitMs) override {
        return m_inner.AdapterGetDevConfig(login, command, channel, buffer, size, returned, waitMs);
    }
    int GetSDKVersion(int* version) override { return m_inner.GetSDKVersion(version); }
    int GetPlayerVersion(int* version) override { return m_inner.GetPlayerVersion(version); }
    int GetLoginUserName(int login, std::string& name) override {
        return m_inner.GetLoginUserName(login, name);
    }
    CString GetLangTextById(int id) override {
        CString t;
        t.Format("T%d", id);
        return t;
    }
    CString GetLangString(const char* key) override { return CString(key); }
    void TranslateDialog(CWnd&) override {}
    void FireCloseIE(int code) override { m_inner.FireCloseIE(code); }
    int RebootDevice(int login) override { return m_inner.RebootDevice(login); }
    void Pause(int ms) override { m_inner.Pause(ms); }
    int AdapterSetChannelColor(int login, int channel, int brightness, int hue, int contrast,
                               int saturation, int gainEnable, int gain) override {
        return m_inner.AdapterSetChannelColor(login, channel, brightness, hue, contrast, saturation,
                                              gainEnable, gain);
    }
    int AdapterGetEncodeInfo(int login, void* buffer, int size, int* count, int waitMs) override {
        return m_inner.AdapterGetEncodeInfo(login, buffer, size, count, waitMs);
    }
    void FireEventNotify(int a, int b, int c, const CString& text) override {
        m_inner.FireEventNotify(a, b, c, text);
    }
    int RestoreDefaults(int login, int mask) override {
        return m_inner.RestoreDefaults(login, mask);
    }
    int ExportConfigFile(int login, int area, const char* path) override {
        return m_inner.ExportConfigFile(login, area, path);
    }
    int ImportConfigFile(int login, const char* path) override {
        return m_inner.ImportConfigFile(login, path);
    }
    int DeviceTime(int operation, int login, SDK_TIME* time) override {
        return m_inner.DeviceTime(operation, login, time);
    }
    int QueryDiskState(int login, void* buffer128) override {
        return m_inner.QueryDiskState(login, buffer128);
    }
    int ControlDisk(int login, int operation, const void* record, int size) override {
        return m_inner.ControlDisk(login, operation, record, size);
    }
    int AdapterQueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                        const void* range, int rangeSize, int waitMs) override {
        return m_inner.AdapterQueryLog(login, type, buffer, size, count, filter, range, rangeSize,
                                       waitMs);
    }
    int EngineLanguage() override { return m_inner.EngineLanguage(); }
    int LastErrorText(CString& text) override { return m_inner.LastErrorText(text); }
    int StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user) override {
        return m_inner.StartUpgrade(login, path, callback, user);
    }
    int StopUpgrade(int login) override { return m_inner.StopUpgrade(login); }
    int QueryRecordState(int login, void* buffer, int size, int* returned) override {
        return m_inner.QueryRecordState(login, buffer, size, returned);
    }
    int SetRecordState(int login, const void* buffer, int size) override {
        return m_inner.SetRecordState(login, buffer, size);
    }
    // The editors' pictures (without these the defaults answered -1: no snapshot).
    int FindPanePlayHandle(int login, int channel) override {
        return m_inner.FindPanePlayHandle(login, channel);
    }
    int StartPreview(HWND window, int login, int channel, int* play) override {
        return m_inner.StartPreview(window, login, channel, play);
    }
    int StopPreview(int play) override { return m_inner.StopPreview(play); }
    int CapturePictureByHandle(int play, const char* file) override {
        return m_inner.CapturePictureByHandle(play, file);
    }
    int GetUserInfo(int login, void* buffer) override { return m_inner.GetUserInfo(login, buffer); }
    int OperateUserInfo(int login, int operation, void* record, void* second) override {
        return m_inner.OperateUserInfo(login, operation, record, second);
    }
    int QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned) override {
        return m_inner.QueryAlarmIOState(login, type, buffer, size, returned);
    }
    int SetAlarmOutState(int login, const void* buffer, int size) override {
        return m_inner.SetAlarmOutState(login, buffer, size);
    }
    int GetDeviceInfo(int login, SDK_DEVICEINFO* info) override {
        return m_inner.GetDeviceInfo(login, info);
    }

private:
    IPageControl& m_inner;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::vector<uint8_t> Unhex(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return out;
}

}  // namespace

DevsimDevice::DevsimDevice(const std::string& words, HWND window, bool realTexts) {
    static orlextest::TempDir data;  // the engine's data folder for the whole program
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    static orlextest::TempDir dir;
    m_dir = dir.path();
    const std::string list = m_dir + "/devices.txt";
    if (!orlextest::writeFile(list, "name=kq410-page-test " + words + "\n")) {
        return;
    }
    devsim::SimOptions o = devsim_test::loopbackOptions(1);
    o.devicesFile = list;
    o.recordsFile = std::string(ORLEX_SOURCE_DIR) + "/tools/devsim/profiles/kq410.txt";
    o.alarmOnListen = false;
    o.journalBytes = true;
    o.upgradeDir = m_dir;
    m_sim = std::make_unique<devsim::Simulator>(o);
    std::string error;
    if (!m_sim->start(&error)) {
        ADD_FAILURE() << "devsim: " << error;
        return;
    }
    m_engine = std::make_unique<CCtl>();
    if (!m_engine->HasAdapter()) {
        ADD_FAILURE() << "no adapter object";
        return;
    }
    std::vector<HWND> table(kPaneWindowTableSize, window);
    if (m_engine->Init(window, window, window, table.data(), 0, CRect(0, 0, 10, 10)) != 1) {
        ADD_FAILURE() << "engine Init failed";
        return;
    }
    m_engine->LoadLanguage(0);
    m_pages = std::make_unique<CCtlPageControl>(
        *m_engine, [this](int code) { m_closedWith.push_back(code); }, [](int) {});
    m_pages->SetEventNotify([this](int a, int b, int c, const CString& text) {
        m_notifies.push_back(std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) +
                             "," + text.str());
    });
    if (!realTexts) {
        m_texts = std::make_unique<TextIdsControl>(*m_pages);
    }
    int channels = 0;
    int port = m_sim->device(0).port;
    // The account of the device line (devsim's default admin/admin).
    std::string user = orlextest::devsimWord(words, "user");
    std::string password = orlextest::devsimWord(words, "password");
    user = user.empty() ? "admin" : user;
    password = password.empty() ? "admin" : password;
    if (m_engine->Login("kq410", "127.0.0.1", port, user.c_str(), password.c_str(), &m_login,
                        &channels) != 1) {
        ADD_FAILURE() << "login to devsim failed";
        return;
    }
    Drain();
    m_requestsSeen = m_requests.size();
    m_writesSeen = m_requests.size();
    m_writesSeen0 = m_writesSeen;
    m_operationsSeen = m_requests.size();
    m_ok = true;
}

DevsimDevice::~DevsimDevice() {
    if (m_engine && m_login > 0) {
        m_engine->Logout(m_login);
    }
    m_texts.reset();
    m_pages.reset();
    m_engine.reset();
    m_sim.reset();
}

IPageControl& DevsimDevice::Control() {
    return m_texts ? *m_texts : static_cast<IPageControl&>(*m_pages);
}

void DevsimDevice::Seed(const std::string& line) {
    std::string error;
    EXPECT_TRUE(m_sim->seedRecords(0, line + "\n", &error)) << line << ": " << error;
}

void DevsimDevice::SeedRecord(uint32_t command, int channel, const std::vector<uint8_t>& bytes) {
    std::string ch = channel == -1 ? std::string() : " ch=" + std::to_string(channel);
    Seed("config " + std::to_string(command) + ch + " size=" + std::to_string(bytes.size()) +
         " hex@0=" + Hex(bytes));
}

void DevsimDevice::SeedAbility(int type, const std::vector<uint8_t>& bytes) {
    Seed("ability " + std::to_string(type) + " ch=0 size=" + std::to_string(bytes.size()) +
         " hex@0=" + Hex(bytes));
}

void DevsimDevice::SeedState(int type, const std::vector<uint8_t>& bytes) {
    Seed("state " + std::to_string(type) + " size=" + std::to_string(bytes.size()) +
         " hex@0=" + Hex(bytes));
}

void DevsimDevice::SeedStore(const std::string& space, uint32_t number,
                             const std::vector<uint8_t>& bytes) {
    Seed(space + " " + std::to_string(number) + " size=" + std::to_string(bytes.size()) +
         " hex@0=" + Hex(bytes));
}

void DevsimDevice::Fault(const std::string& fault) {
    m_faults.push_back(fault + "@0");
    std::string error;
    EXPECT_TRUE(m_sim->faults().replace(m_faults, &error)) << error;
}

void DevsimDevice::FailRead(uint32_t command) {
    Fault("fail-read=" + std::to_string(command));
}
void DevsimDevice::FailWrite(uint32_t command) {
    Fault("fail-write=" + std::to_string(command));
}
void DevsimDevice::FailAbility(int type) {
    Fault("fail-ability=" + std::to_string(type));
}
void DevsimDevice::FailState(int type) {
    Fault("fail-state=" + std::to_string(type));
}

void DevsimDevice::ClearFaults() {
    m_faults.clear();
    std::string error;
    EXPECT_TRUE(m_sim->faults().replace({}, &error)) << error;
}

std::vector<uint8_t> DevsimDevice::Stored(uint32_t command, int channel) {
    devsim::SimDevice& dev = m_sim->device(0);
    std::lock_guard<std::mutex> lock(dev.mutex);
    std::string bytes;
    if (dev.store.read(devsim::Space::kConfig, command, channel, &bytes) !=
        devsim::RecordStore::kOk) {
        return {};
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void DevsimDevice::Drain() {
    devsim::SimDevice& dev = m_sim->device(0);
    std::lock_guard<std::mutex> lock(dev.mutex);
    m_requests.insert(m_requests.end(), dev.sdkRequests.begin(), dev.sdkRequests.end());
    dev.sdkRequests.clear();
}

std::vector<std::string> DevsimDevice::NewRequests() {
    Drain();
    std::vector<std::string> out(m_requests.begin() + static_cast<long>(m_requestsSeen),
                                 m_requests.end());
    m_requestsSeen = m_requests.size();
    return out;
}

int DevsimDevice::Reboots() {
    Drain();
    int n = 0;
    for (size_t i = m_writesSeen0; i < m_requests.size(); ++i) {
        n += m_requests[i].compare(0, 6, "reboot") == 0 ? 1 : 0;
    }
    return n;
}

std::vector<DeviceWrite> DevsimDevice::NewWrites() {
    Drain();
    std::vector<DeviceWrite> out;
    for (; m_writesSeen < m_requests.size(); ++m_writesSeen) {
        const std::string& line = m_requests[m_writesSeen];
        if (line.compare(0, 11, "set-config ") != 0) {
            continue;
        }
        DeviceWrite w;
        w.command = static_cast<uint32_t>(std::stoul(orlextest::devsimWord(line, "command")));
        w.channel = std::stoi(orlextest::devsimWord(line, "ch"));
        w.bytes = Unhex(orlextest::devsimWord(line, "data"));
        out.push_back(w);
    }
    return out;
}

void DevsimDevice::FailRestore(int mask) {
    Fault("fail-reset=" + std::to_string(static_cast<uint32_t>(mask)));
}

void DevsimDevice::RefuseImport() {
    Fault("refuse-import");
}

std::vector<std::string> DevsimDevice::NewOperations() {
    Drain();
    std::vector<std::string> out;
    for (; m_operationsSeen < m_requests.size(); ++m_operationsSeen) {
        const std::string& line = m_requests[m_operationsSeen];
        if (line.compare(0, 11, "reset mask=") == 0) {
            out.push_back("reset " + line.substr(11));
        } else if (line.compare(0, 12, "config-file ") == 0) {
            out.push_back("export " + orlextest::devsimWord(line, "number"));
        } else if (line.compare(0, 16, "set-config-file ") == 0) {
            out.push_back("import");
        } else if (line.compare(0, 9, "set-time ") == 0) {
            out.push_back("set-time");
        } else if (line.compare(0, 16, "disk-control op=") == 0) {
            std::string words = "disk-control";
            for (const char* key : {"op", "size", "entry", "action"}) {
                words += " " + orlextest::devsimWord(line, key);
            }
            out.push_back(words);
        }
    }
    return out;
}

void DevsimDevice::SetDeviceClock(const SDK_TIME& time) {
    SDK_TIME t = time;
    EXPECT_EQ(m_pages->DeviceTime(2, m_login, &t), 1);
}

bool DevsimDevice::DeviceClock(SDK_TIME* time) {
    return m_pages->DeviceTime(1, m_login, time) == 1;
}

void DevsimDevice::SeedWorkModes(const std::vector<uint8_t>& modes) {
    Seed("disk-state 0 hex@0=" + Hex(modes));
}

}  // namespace pagestest
