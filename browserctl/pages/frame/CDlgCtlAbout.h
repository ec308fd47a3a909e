#pragma once

// The control's about box (dialog 263): the plug-in's version (the control
// library's own build version, found through the module that holds this
// code), and the device and player libraries' versions from the engine.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgCtlAbout : public CDialog {
public:
    static constexpr UINT IDD = 263;
    static constexpr int kPluginVersionId = 658;
    static constexpr int kSdkVersionId = 659;
    static constexpr int kPlayerVersionId = 660;

    explicit CDlgCtlAbout(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    IPageControl* m_control = nullptr;  // set by the caller

    BOOL OnInitDialog() override;

    // "%d.%d.%d.%d" of the four bytes, highest first.
    static CString FormatLibraryVersion(uint32_t version);
    // The plug-in's file version, or empty when the module holding it is not
    // found in the process.
    static CString PluginVersion();
};
