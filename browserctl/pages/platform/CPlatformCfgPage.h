#pragma once

// The base of the platform access pages built on the page base: one record
// read by command and platform id, the controls bound to it by the page's
// description, and one of four save paths. Save stays disabled until a read
// succeeded; a save reads the record again and writes the fresh record with
// the page's fields (whole per-channel arrays where the page has them) taken
// from the controls, so a record that could not be read is never written
// over. The window closes only after a good write. UI thread only.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CPlatformCfgPage : public CDescribedCfgPage {
public:
    enum class SavePath {
        RebootPrompt,  // "NeedRebootSet" Yes/No, write, CloseIE(code) after a good write
        PromptAndBox,  // the same prompt, then the result box; CloseIE(code) after a good write
        Box,           // the result box; CloseIE(code) after a good write
        Quiet,         // the window's own result box through WM_CFG_PROGRESS (3, 1 or -1)
    };
    // A byte range of the record that a save takes from the edit copy besides
    // the description's bound fields.
    struct Range {
        int offset;
        int size;
    };

    CPlatformCfgPage(const pages::PageDescription& description, SavePath path, int closeCode);

    int LoadConfig() override;
    int Save() override;

    bool Loaded() const { return m_loaded; }

protected:
    // Whole ranges a save owns beyond the bound fields (the per-channel arrays).
    void SetOwnedRanges(std::vector<Range> ranges) { m_ownedRanges = std::move(ranges); }
    // Runs after the controls were read, before the record is written.
    virtual void BeforeWrite() {}
    // The save button follows whether the last read succeeded.
    void UpdateSaveButton();
    // Device information byte n (0 without a window).
    uint8_t DeviceInfoByte(int n) const;

private:
    // Reads the record afresh, patches the page's fields from the edit copy and
    // writes it. 1 or 0.
    int WriteFreshRecord();

    SavePath m_path;
    int m_closeCode;
    bool m_loaded = false;
    std::vector<Range> m_ownedRanges;
};
