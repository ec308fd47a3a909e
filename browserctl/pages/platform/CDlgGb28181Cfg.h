#pragma once

// The GB28181 page (dialog 488, page 51): registration with a national-standard
// platform: the SIP server, the device's ids and password, registration and
// keep-alive timing, transport, position and the service switch (commands
// 119, 120 and 123, read on channel 0, written on -1). Refresh sends no
// progress and shows its own boxes; Save checks the ranges with boxes and
// edit resets, asks for a restart when the switch changed, writes the three
// records (123 re-read, the page's first 36 bytes over it) and, after a
// restart answered Yes and a fully good save, closes the window with
// CloseIE(3). UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/engine/FieldCodec.h"

class KQ410_API CDlgGb28181Cfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 488;
    static constexpr int kPageId = 51;

    CDlgGb28181Cfg();
    static const pages::PageDescription& PageDescription();

    // 1 when 119 and 120 were read (Save enabled), else 0.
    int Refresh() override;
    // 1 when the three writes succeeded; 0 when a check, No, the re-read or a write failed.
    int Save() override;

protected:
    void OnOpening() override;
    void AfterShow() override;

private:
    // Edit values outside their ranges: the edit reset, the box; false stops the save.
    bool CheckRanges();
    // A UTF-8 text field of a record.
    pages::FieldRef Field(int record, size_t offset, int size);
    // Copies record from into to (same size) and writes to; 1 or -1.
    int WriteCopy(int from, int to);
};
