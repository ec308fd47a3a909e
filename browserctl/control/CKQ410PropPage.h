#pragma once

// The control's property page: dialog 200 with one static text and no
// settings, captioned with string 200 ("常规"). The property frame of the
// control's "Properties" verb creates it through its factory (which
// registers the page class) and shows it. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/com/COlePropertyPage.h"
#include "platform/com/Com.h"

class KQ410_API CKQ410PropPage : public COlePropertyPage {
public:
    static constexpr UINT kDialog = 200;
    static constexpr UINT kCaptionString = 200;

    CKQ410PropPage() : COlePropertyPage(kDialog, kCaptionString) {}
    const com::CDispatchTable& GetDispatchTable() const override;
};
