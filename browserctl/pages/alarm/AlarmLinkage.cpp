#include "browserctl/pages/alarm/AlarmLinkage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "browserctl/core/EditLimits.h"
#include "platform/mfc/Mfc.h"

namespace pages::alarm {

namespace {

void ShowMask(CWnd& page, const int* ids, int count, uint32_t mask) {
    for (int k = 0; k < std::min(count, kChannelBoxes); ++k) {
        SetCheck(page, ids[k], ((mask >> k) & 1u) != 0);
    }
}

uint32_t GatherMask(CWnd& page, const int* ids, int count, uint32_t mask) {
    for (int k = 0; k < std::min(count, kChannelBoxes); ++k) {
        uint32_t bit = 1u << k;
        mask = IsChecked(page, ids[k]) ? mask | bit : mask & ~bit;
    }
    return mask;
}

bool AnyChecked(CWnd& page, const int* ids, int count) {
    for (int k = 0; k < std::min(count, kChannelBoxes); ++k) {
        if (IsChecked(page, ids[k])) {
            return true;
        }
    }
    return false;
}

void ShowNumber(CWnd& page, int id, int value) {
    if (id == 0) {
        return;
    }
    CString text;
    text.Format("%d", value);
    page.SetDlgItemText(id, text);
}

int32_t Word(CWnd& page, int id, int32_t old) {
    return id == 0 ? old : (IsChecked(page, id) ? 1 : 0);
}

}  // namespace

bool IsChecked(CWnd& page, int id) {
    CWnd* c = id != 0 ? page.GetDlgItem(id) : nullptr;
    return c != nullptr && c->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

bool IsShown(CWnd& page, int id) {
    CWnd* c = id != 0 ? page.GetDlgItem(id) : nullptr;
    return c != nullptr && (c->GetStyle() & WS_VISIBLE) != 0;
}

void SetCheck(CWnd& page, int id, bool on) {
    if (CWnd* c = id != 0 ? page.GetDlgItem(id) : nullptr) {
        c->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
    }
}

void Show(CWnd& page, int id, bool show) {
    if (CWnd* c = id != 0 ? page.GetDlgItem(id) : nullptr) {
        c->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void Enable(CWnd& page, int id, bool enable) {
    if (CWnd* c = id != 0 ? page.GetDlgItem(id) : nullptr) {
        c->EnableWindow(enable ? TRUE : FALSE);
    }
}

int EditNumber(CWnd& page, int id, int minimum, int maximum) {
    CString text;
    page.GetDlgItemText(id, text);
    long value = std::strtol(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, minimum, maximum));
}

void ShowBoxesFrom(CWnd& page, const int* ids, int count, int from, bool show) {
    for (int k = std::max(from, 0); k < count; ++k) {
        Show(page, ids[k], show);
    }
}

void EnableBoxes(CWnd& page, const int* ids, int count, bool enable) {
    for (int k = 0; k < count; ++k) {
        Enable(page, ids[k], enable);
    }
}

void ShowHandler(CWnd& page, const LinkageIds& ids, const SDK_EVENT_HANDLER_EX& h,
                 const LinkageCounts& counts) {
    SetCheck(page, ids.outputWord, h.outputs != 0);
    ShowMask(page, ids.outputs, std::min(counts.outputs, kOutputBoxes), h.outputMask);
    ShowNumber(page, ids.outputDelay, h.outputDelay);
    SetCheck(page, ids.prompt, h.prompt != 0);
    SetCheck(page, ids.mail, h.mail != 0);
    SetCheck(page, ids.recordWord, h.record != 0);
    ShowMask(page, ids.records, counts.records, h.recordMask);
    ShowNumber(page, ids.recordDelay, h.recordDelay);
    SetCheck(page, ids.ptzWord, h.ptzLink != 0);
    SetCheck(page, ids.tourWord, h.tour != 0);
    ShowMask(page, ids.tours, counts.tours, h.tourMask);
    SetCheck(page, ids.snapshotWord, h.snapshot != 0);
    ShowMask(page, ids.snapshots, counts.snapshots, h.snapshotMask);
    SetCheck(page, ids.buzzer, h.buzzer != 0);
    SetCheck(page, ids.ftp, h.ftp != 0);
}

void GatherHandler(CWnd& page, const LinkageIds& ids, SDK_EVENT_HANDLER_EX& h,
                   const LinkageCounts& counts) {
    h.outputMask =
        GatherMask(page, ids.outputs, std::min(counts.outputs, kOutputBoxes), h.outputMask);
    h.outputs = Word(page, ids.outputWord, h.outputs);
    if (ids.outputDelay != 0) {
        h.outputDelay = EditNumber(page, ids.outputDelay, kDelayMin, kDelayMax);
    }
    h.recordMask = GatherMask(page, ids.records, counts.records, h.recordMask);
    h.record = Word(page, ids.recordWord, h.record);
    if (ids.recordDelay != 0) {
        h.recordDelay = EditNumber(page, ids.recordDelay, kDelayMin, kDelayMax);
    }
    h.prompt = Word(page, ids.prompt, h.prompt);
    h.mail = Word(page, ids.mail, h.mail);
    h.ftp = Word(page, ids.ftp, h.ftp);
    h.tourMask = GatherMask(page, ids.tours, counts.tours, h.tourMask);
    h.tour = Word(page, ids.tourWord, h.tour);
    h.ptzLink = Word(page, ids.ptzWord, h.ptzLink);
    h.snapshot = Word(page, ids.snapshotWord, h.snapshot);
    h.snapshotMask = GatherMask(page, ids.snapshots, counts.snapshots, h.snapshotMask);
    h.buzzer = Word(page, ids.buzzer, h.buzzer);
}

const char* FailedListCheck(CWnd& page, const LinkageIds& ids, const LinkageCounts& counts) {
    auto wanted = [&page](int word) { return IsShown(page, word) && IsChecked(page, word); };
    if (wanted(ids.recordWord) && !AnyChecked(page, ids.records, counts.records)) {
        return "strActRecProChansel";
    }
    if (wanted(ids.tourWord) && !AnyChecked(page, ids.tours, counts.tours)) {
        return "strActLXProChansel";
    }
    if (wanted(ids.snapshotWord) && !AnyChecked(page, ids.snapshots, kChannelBoxes)) {
        return "strActSnapProChansel";
    }
    return nullptr;
}

bool FilterDelayEdit(CWnd& page, const LinkageIds& ids, int id, int code) {
    if (id == 0 || (id != ids.outputDelay && id != ids.recordDelay)) {
        return false;
    }
    CWnd* edit = page.GetDlgItem(id);
    if (edit == nullptr) {
        return false;
    }
    if (code == EN_CHANGE) {
        LimitEditUtf8Length(*edit, 3);
        return true;
    }
    if (code == EN_KILLFOCUS) {
        ClampEditValue(*edit, kDelayMin, kDelayMax);
        return true;
    }
    return false;
}

}  // namespace pages::alarm
