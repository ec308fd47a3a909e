#include "browserctl/pages/frame/CDlgCtlAbout.h"

#include <dlfcn.h>

#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/frame/PluginVersion.h"

CString CDlgCtlAbout::FormatLibraryVersion(uint32_t v) {
    CString text;
    text.Format("%u.%u.%u.%u", (v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return text;
}

CString CDlgCtlAbout::PluginVersion() {
    Dl_info info{};
    if (dladdr(static_cast<const void*>(kq410_file_version), &info) == 0 || !info.dli_fname ||
        !*info.dli_fname) {
        return CString();
    }
    CString text;
    text.Format("%d.%d.%d.%d", kq410_file_version[0], kq410_file_version[1], kq410_file_version[2],
                kq410_file_version[3]);
    return text;
}

BOOL CDlgCtlAbout::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(pages::PageText(m_control, 252, nullptr));
    CString version = pages::PageText(m_control, 253, nullptr);
    for (int label : {655, 656, 657}) {
        SetDlgItemText(label, version);
    }
    SetDlgItemText(1311, pages::PageText(m_control, 254, nullptr));
    SetDlgItemText(IDOK, pages::PageText(m_control, 100, nullptr));
    for (int value : {kPluginVersionId, kSdkVersionId, kPlayerVersionId}) {
        SetDlgItemText(value, "");
    }
    SetDlgItemText(kPluginVersionId, PluginVersion());
    int v = 0;
    if (m_control && m_control->GetSDKVersion(&v) == 1) {
        SetDlgItemText(kSdkVersionId, FormatLibraryVersion(static_cast<uint32_t>(v)));
    }
    if (m_control && m_control->GetPlayerVersion(&v) == 1) {
        SetDlgItemText(kPlayerVersionId, FormatLibraryVersion(static_cast<uint32_t>(v)));
    }
    return TRUE;
}
