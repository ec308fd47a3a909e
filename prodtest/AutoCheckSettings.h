#pragma once

// The automatic check's settings (section autoCheck of the configuration
// ini): loaded once at start-up, edited and saved by the settings dialog
// (CDlgAutoCheckCfg), read by the configuration page and the check. The
// check takes a copy when a run starts, so a save during a run changes the
// next run only.
//
// Threads: Current, Store and the close countdown from any thread (the
// record is kept under a lock; a copy goes out). Load and the dialog's
// save run on the UI thread.

#include <atomic>
#include <string>

// The PTZ move step: its switch and how long each move is held (seconds).
struct PtzCheckSettings {
    int enable = 0;        // ptzEnable
    int upTime = 0;        // ptzUpTime
    int downTime = 0;      // ptzDownTime
    int upTurnTime = 0;    // ptzUpTurnTime
    int leftTime = 0;      // ptzLeftTime
    int rightTime = 0;     // ptzRightTime
    int leftTurnTime = 0;  // ptzLeftTurnTime
};

struct AudioCheckSettings {
    int enable = 0;         // audioEnable
    int sample = 8000;      // audioSample (Hz; shown and kept by the dialog only)
    int speakerEnable = 0;  // audioSpeakerEnable: the broadcast step
    int micEnable = 0;      // audioMicEnable: the listen step
};

struct VersionCheckSettings {
    int enable = 0;        // versionEnable
    std::string softWare;  // versionSoftWare: the expected texts
    std::string hardWare;  // versionHardWare
    std::string tester;    // versionTester: written with the results
};

struct WifiCheckSettings {
    int enable = 0;      // wifiEnable
    int retryCount = 2;  // wifiRetryCount: kept and written back unchanged
};

struct AutoCheckSettings {
    int autoRunEnable = 0;            // the page runs the check on its own
    int autoShowWindowsAfterRun = 0;  // the settings dialog opens as result window
    int autoCloseEnable = 0;          // that window closes itself after a countdown
    unsigned autoCloseTime = 5;       // seconds (ini only; never written)
    PtzCheckSettings ptz;
    AudioCheckSettings audio;
    VersionCheckSettings version;
    int sdcardEnable = 0;
    WifiCheckSettings wifi;
    int uidEnable = 0;
};

// Reads every key of the record with its default, sets the close countdown
// to 0 and clears AutoCheckResult. The main dialog's start-up.
void LoadAutoCheckSettings();
// A copy of the process-wide record.
AutoCheckSettings CurrentAutoCheckSettings();
// Replaces the process-wide record (the dialog's save; the ini is written
// by the caller).
void StoreAutoCheckSettings(const AutoCheckSettings& settings);
// Seconds left before the settings dialog closes itself (0: no countdown).
// Kept while the dialog is closed.
std::atomic<unsigned>& AutoCloseCountdown();
