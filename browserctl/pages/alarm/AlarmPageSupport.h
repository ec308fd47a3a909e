#pragma once

// What the alarm pages share beyond the linkage block: texts by key for a
// table of controls, ability queries, zeroed record buffers and the box of a
// failed channel-list check. UI thread only.

#include <cstdint>
#include <cstring>
#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"

class CWnd;

namespace pages::alarm {

struct KeyedText {
    int control;  // 0: the window's caption
    const char* key;
};

KQ410_API void ApplyKeyedTexts(CWnd& page, IPageControl* control, const KeyedText* texts,
                               int count);
template <int N>
void ApplyKeyedTexts(CWnd& page, IPageControl* control, const KeyedText (&texts)[N]) {
    ApplyKeyedTexts(page, control, texts, N);
}

// CCtl::QueryDevAbility into a cleared buffer; true when it answered 1.
KQ410_API bool QueryAbility(IPageControl* control, int login, int type, void* buffer, int size);
// Ability 53: a nonzero byte marks a device with the compact record.
KQ410_API bool AskCompactForm(IPageControl* control, int login);
// The digital channel count: the first u16 of ability 41 (24 bytes), 0 when
// the query fails.
KQ410_API int DigitalChannelCount(IPageControl* control, int login);
// The text of key in a box with an empty caption and OK, over box.
KQ410_API void ShowListCheckBox(CWnd& box, IPageControl* control, const char* key);

template <class Record>
std::unique_ptr<Record> ZeroedRecord() {
    auto r = std::make_unique<Record>();
    std::memset(r.get(), 0, sizeof(Record));
    return r;
}

}  // namespace pages::alarm
