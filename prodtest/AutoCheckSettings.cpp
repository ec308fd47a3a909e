#include "prodtest/AutoCheckSettings.h"

#include <mutex>

#include "prodtest/AutoCheckResult.h"
#include "prodtest/CConfigIni.h"

AutoCheckResult g_AutoCheckResult{};

namespace {

constexpr const char* kSection = "autoCheck";

std::mutex g_settingsLock;
AutoCheckSettings g_settings;  // @GuardedBy g_settingsLock
std::atomic<unsigned> g_closeCountdown{0};

}  // namespace

void LoadAutoCheckSettings() {
    const QCHELPER::CConfigIni* ini = QCHELPER::CConfigIni::Instance();
    auto readInt = [&](const char* key, int def) { return ini->ReadInt(kSection, key, def); };
    auto readText = [&](const char* key) { return ini->ReadString(kSection, key, ""); };
    AutoCheckSettings s;
    s.autoRunEnable = readInt("autoRunEnable", 0);
    s.autoShowWindowsAfterRun = readInt("autoShowWindowsAfterRun", 0);
    s.autoCloseEnable = readInt("autoCloseEnable", 0);
    s.autoCloseTime = static_cast<unsigned>(readInt("autoCloseTime", 5));
    s.ptz.enable = readInt("ptzEnable", 0);
    s.ptz.upTime = readInt("ptzUpTime", 0);
    s.ptz.downTime = readInt("ptzDownTime", 0);
    s.ptz.upTurnTime = readInt("ptzUpTurnTime", 0);
    s.ptz.leftTime = readInt("ptzLeftTime", 0);
    s.ptz.rightTime = readInt("ptzRightTime", 0);
    s.ptz.leftTurnTime = readInt("ptzLeftTurnTime", 0);
    s.audio.enable = readInt("audioEnable", 0);
    s.audio.sample = readInt("audioSample", 8000);
    s.audio.speakerEnable = readInt("audioSpeakerEnable", 0);
    s.audio.micEnable = readInt("audioMicEnable", 0);
    s.version.enable = readInt("versionEnable", 0);
    s.version.softWare = readText("versionSoftWare");
    s.version.hardWare = readText("versionHardWare");
    s.version.tester = readText("versionTester");
    s.sdcardEnable = readInt("sdcardEnable", 0);
    s.wifi.enable = readInt("wifiEnable", 0);
    s.wifi.retryCount = readInt("wifiRetryCount", 2);
    s.uidEnable = readInt("uidEnable", 0);
    StoreAutoCheckSettings(s);
    g_closeCountdown = 0;
    g_AutoCheckResult.Clear();
}

AutoCheckSettings CurrentAutoCheckSettings() {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    return g_settings;
}

void StoreAutoCheckSettings(const AutoCheckSettings& settings) {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    g_settings = settings;
}

std::atomic<unsigned>& AutoCloseCountdown() {
    return g_closeCountdown;
}
