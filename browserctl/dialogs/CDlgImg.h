#pragma once

// CDlgImg: the picture box (dialog 235, modeless): a local picture file
// (BMP, JPEG, PNG, GIF) in a window whose client area is the picture's
// size, titled with the path. A missing or unreadable file leaves an empty
// window. UI thread.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"

class KQ410_API CDlgImg : public CDialog {
public:
    enum { IDD = 235 };
    enum ControlId { kPicture = 410 };

    CDlgImg();
    ~CDlgImg() override;

    BOOL OnInitDialog() override;

    CString m_path;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CImage m_picture;
};
