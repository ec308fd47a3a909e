#pragma once

// The result record of the automatic check: eleven values, written by the
// check's worker, read by the page's colours and the settings dialog.
// Element 0 is non-zero once a run has selected a device; the others hold a
// CheckState (0: not part of the run). Each value is an atomic: the worker
// writes while the UI thread paints. Any thread.

#include <atomic>

#include "prodtest/CheckState.h"

enum AutoCheckItem : int {
    kCheckStarted = 0,
    kCheckPtz,
    kCheckBroadcast,
    kCheckListen,
    kCheckSoftware,
    kCheckHardware,
    kCheckSdCard,
    kCheckWifi,
    kCheckUid,
    kCheckCmei,
    kCheckKey,
    kCheckItemCount
};

struct AutoCheckResult {
    std::atomic<int> values[kCheckItemCount];

    int Get(AutoCheckItem item) const { return values[item].load(); }
    void Set(AutoCheckItem item, int value) { values[item].store(value); }
    bool Started() const { return Get(kCheckStarted) != 0; }
    // All eleven values to 0 (the start of a run, the settings' load).
    void Clear() {
        for (auto& v : values) {
            v.store(0);
        }
    }
};

extern AutoCheckResult g_AutoCheckResult;
