#pragma once

// The video password dialog (dialog 403): the password and view type of
// encrypted video and the channels they apply to. The control sets the
// members, runs it modally and on IDOK applies what comes back; the password
// goes nowhere else (never logged). UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgSetVideoPWD : public CDialog {
public:
    static constexpr UINT IDD = 403;
    static constexpr int kPassword = 309;
    static constexpr int kViewType = 978;
    static constexpr int kChannelGroup = 1068;
    static constexpr int kFirstChannel = 1124;
    static constexpr int kHiddenCheck = 1067;
    static constexpr int kPasswordLimit = 16;
    static constexpr int kMaxChannels = 32;
    static constexpr int kPerRow = 16;

    explicit CDlgSetVideoPWD(CWnd* parent = nullptr);
    ~CDlgSetVideoPWD() override;

    IPageControl* m_control = nullptr;  // texts (none: the keys)
    int m_channels = 0;                 // clamped to 32
    uint32_t m_mask = 0;                // bit i: channel i
    CString m_password;
    int m_viewType = 0;  // 0..2
    int m_save = 0;      // 1 after OK

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CButton>> m_boxes;
};
