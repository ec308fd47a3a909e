#pragma once

// The e-mail page (dialog 246, page 12): SMTP server, port, SSL, account,
// sender, subject, up to three receivers and the channels whose snapshots are
// attached (check boxes made at run time, one per channel, at most 32).
// Older devices keep it in command 48 (a 1400-byte buffer of which the
// adapter exchanges 1398), newer ones (ability 53) in command 82.

#include <memory>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgMailCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 246;
    static constexpr int kPageId = 12;
    static constexpr int kFirstBox = 1124;
    static constexpr int kMaxBoxes = 32;

    CDlgMailCfg();
    ~CDlgMailCfg() override;
    static const pages::PageDescription& PageDescription();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnOpening() override;
    void AfterShow() override;
    void AfterGather() override;

private:
    void DestroyBoxes();

    std::vector<std::unique_ptr<CButton>> m_boxes;  // the attachment boxes of the window shown
};
