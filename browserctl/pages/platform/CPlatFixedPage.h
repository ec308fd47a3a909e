#pragma once

// The base of the older platform pages (Bell, Mega, management platform,
// Shenyan): one record (description record 0) read on opening and on Refresh
// and written after a confirmation (text 350), after which the window closes
// with the page's CloseIE code, but only when the write succeeded. A failed
// read keeps the record and the controls as they were and disables Save
// until a read succeeds. Pages with a change test keep the record as last
// read and write only when a bound field differs from it. UI thread only.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CPlatFixedPage : public CFixedCfgPage {
public:
    CPlatFixedPage(const pages::PageDescription* description, int closeCode, bool changeTest);

    int Refresh() override;
    int Save() override;

    bool Loaded() const { return m_loaded; }

protected:
    // The channel argument of the reads and writes.
    virtual int RecordChannel() const { return -1; }
    // True when a bound field of the record differs from the copy as last read
    // (texts compared as zero-terminated texts).
    bool ChangedSinceRead() const;

private:
    int m_closeCode;
    bool m_changeTest;
    bool m_loaded = false;
    std::vector<uint8_t> m_kept;
};
