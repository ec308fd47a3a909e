#include "browserctl/pages/platform/CPlatFixedPage.h"

#include <cstring>

#include "browserctl/pages/engine/FieldCodec.h"

using namespace pages;

namespace {

constexpr int kConfirmText = 350;

}  // namespace

CPlatFixedPage::CPlatFixedPage(const PageDescription* description, int closeCode, bool changeTest)
    : CFixedCfgPage(description), m_closeCode(closeCode), m_changeTest(changeTest) {}

int CPlatFixedPage::Refresh() {
    ReportProgress(1, 0);
    const int size = RecordSize(0);
    std::vector<uint8_t> fresh(static_cast<size_t>(size), 0);
    int returned = 0;
    const int r = Control() ? Control()->AdapterGetDevConfig(Login(), m_description->records[0].id,
                                                             RecordChannel(), fresh.data(), size,
                                                             &returned, kReadWaitMs)
                            : -1;
    if (r != 1) {
        // The record and the controls stay as they were; Save waits for a good read.
        m_loaded = false;
        ReportProgress(3, 0);
        SetSaveEnabled(false);
        return 0;
    }
    std::memcpy(RecordData(0), fresh.data(), fresh.size());
    m_kept = fresh;
    m_loaded = true;
    ReportProgress(2, 50);
    SetSaveEnabled(true);
    ShowRecords();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

bool CPlatFixedPage::ChangedSinceRead() const {
    const uint8_t* now = RecordBytes(0);
    if (!now || m_kept.size() != RecordLength(0)) {
        return true;
    }
    for (const Binding& b : m_description->bindings) {
        if (b.field.record != 0) {
            continue;
        }
        const auto* a = now + b.field.offset;
        const auto* k = m_kept.data() + b.field.offset;
        const size_t n = static_cast<size_t>(b.field.size);
        const bool text = b.field.type == kFieldAnsi || b.field.type == kFieldUtf8;
        if (text ? std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(k),
                                n) != 0
                 : std::memcmp(a, k, n) != 0) {
            return true;
        }
    }
    return false;
}

int CPlatFixedPage::Save() {
    if (!m_loaded) {
        return 0;
    }
    if (!m_changeTest && MessageBox(Text(kConfirmText, "errMsgReIE"), "", MB_YESNO) != IDYES) {
        Refresh();
        return 0;
    }
    GatherRecords();
    if (m_changeTest) {
        ReportProgress(1, 0);
        if (!ChangedSinceRead()) {
            Refresh();
            return 0;
        }
        if (MessageBox(Text(kConfirmText, "errMsgReIE"), "", MB_YESNO) != IDYES) {
            Refresh();
            return 0;
        }
    } else {
        ReportProgress(1, 0);
    }
    const int w = Control() ? Control()->SetDevConfig(Login(), m_description->records[0].id,
                                                      RecordChannel(), RecordData(0), RecordSize(0))
                            : -1;
    ReportProgress(2, 100);
    ReportProgress(3, w == 1 ? 1 : -1);
    if (w != 1) {
        return 0;  // the failure box of the window; the page stays
    }
    m_kept.assign(RecordData(0), RecordData(0) + RecordSize(0));
    if (Control()) {
        Control()->FireCloseIE(m_closeCode);
    }
    return 1;
}
