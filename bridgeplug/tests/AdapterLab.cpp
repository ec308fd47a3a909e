#include "bridgeplug/tests/AdapterLab.h"

#include <cstdlib>

#include "testing/Files.h"
#include "testing/Wait.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace adaptertest {

std::vector<std::string> drain(int32_t (*next)(char*, uint32_t)) {
    std::vector<std::string> lines;
    char line[4096];
    while (next(line, sizeof line) > 0) {
        lines.emplace_back(line);
    }
    return lines;
}

AdapterRig::AdapterRig() : m_options(devsim_test::loopbackOptions(2)) {
    m_options.upgradeStepMs = 5;
    m_options.rebootMs = 300;
    m_options.maxUpgradeBytes = 1 << 20;
    m_options.alarmOnListen = false;
    m_deviceFile = "channels=4 locked=bob\nchannels=1\n";
}

void AdapterRig::startRig() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    m_tmp = std::make_unique<orlextest::TempDir>("bridgeplug");
    m_options.upgradeDir = m_tmp->file("upgrades");
    m_options.devicesFile = m_tmp->file("devices");
    ASSERT_TRUE(orlextest::writeFile(m_options.devicesFile, m_deviceFile));
    m_sim = std::make_unique<devsim::Simulator>(m_options);
    std::string error;
    ASSERT_TRUE(m_sim->start(&error)) << error;
    TESSERA_SetOption("call.journal", "1");
    QXPLAYER_SetOption("call.journal", "1");
    TESSERA_SetOption("reconnect.interval.ms", "100");
    m_sdk = CreateObject(1);
    ASSERT_NE(m_sdk, nullptr);
    ASSERT_EQ(m_sdk->SetInitParams(m_onDisconnect, m_onReconnect), 1);
    ASSERT_EQ(m_sdk->Init(m_initUser), 1);
    m_login = login(0);
    m_login1 = login(1);
    ASSERT_NE(m_login, 0);
    ASSERT_NE(m_login1, 0);
    name("login", m_login);
    name("login1", m_login1);
    name("port", m_sim->device(0).port);
    sdkCalls();
    playerCalls();
    deviceRequests(0);
    deviceRequests(1);
}

void AdapterRig::stopRig() {
    if (m_sdk) {
        m_sdk->Logout(m_login);
        m_sdk->Logout(m_login1);
        m_sdk->Cleanup();
        DestoryObject(m_sdk);
        m_sdk = nullptr;
    }
    TESSERA_SetOption("call.journal", "0");
    QXPLAYER_SetOption("call.journal", "0");
    TESSERA_SetOption("audio.capture", "1");
    m_sim.reset();
    m_tmp.reset();
}

int AdapterRig::login(int device) {
    SDK_DEVICEINFO info{};
    int handle = 0;
    if (m_sdk->Login("127.0.0.1", m_sim->device(static_cast<size_t>(device)).port, "admin", "admin",
                     &info, &handle) != 1) {
        return 0;
    }
    return handle;
}

bool AdapterRig::download(int channel, const SDK_TIME& from, const SDK_TIME& to,
                          const std::string& path) {
    int dl = 0;
    if (m_sdk->DownloadByTime(m_login, channel, 0, &from, &to, path.c_str(), nullptr, nullptr,
                              &dl) != 1) {
        return false;
    }
    const bool done = orlextest::waitFor(
        [&] {
            int total = 0, got = -1;
            return m_sdk->GetDownloadPos(dl, &total, &got) == 1 && total > 0 && got == total;
        },
        20000);
    m_sdk->StopDownload(dl);
    return done;
}

std::vector<std::string> AdapterRig::sdkCalls() {
    std::vector<std::string> out;
    for (auto& line : drain(TESSERA_NextCall)) {
        if (line.rfind("SDK_TalkSendData ", 0) != 0 && line.rfind("SDK_AudioDecode ", 0) != 0) {
            out.push_back(line);
        }
    }
    return out;
}

std::vector<std::string> AdapterRig::playerCalls() {
    return drain(QXPLAYER_NextCall);
}

std::vector<std::string> AdapterRig::deviceRequests(int device) {
    auto& dev = m_sim->device(static_cast<size_t>(device));
    std::lock_guard<std::mutex> lock(dev.mutex);
    std::vector<std::string> out(dev.sdkRequests.begin(), dev.sdkRequests.end());
    dev.sdkRequests.clear();
    return out;
}

std::vector<std::string> AdapterRig::expand(const std::vector<std::string>& lines) const {
    std::vector<std::string> out;
    for (std::string line : lines) {
        for (const auto& n : m_names) {
            const std::string key = "{" + n.first + "}";
            for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at)) {
                line.replace(at, key.size(), n.second);
            }
        }
        out.push_back(line);
    }
    return out;
}

std::string AdapterRig::deviceRecord(int device, uint32_t command, int32_t channel) {
    auto& dev = m_sim->device(static_cast<size_t>(device));
    std::lock_guard<std::mutex> lock(dev.mutex);
    std::string out;
    dev.store.read(devsim::Space::kConfig, command, channel, &out);
    return out;
}

}  // namespace adaptertest
