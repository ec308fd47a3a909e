#pragma once

// The control's property page: dialog 200 with one static text and no
// settings ("常规"). A server object without members; its factory registers
// the page class.

#include "browserctl/core/Kq410Export.h"
#include "platform/com/Com.h"

class KQ410_API CKQ410PropPage : public com::CDispatchObject {
public:
    static constexpr UINT kDialog = 200;
    static constexpr const char* kCaption = "常规";  // string 200
    const com::CDispatchTable& GetDispatchTable() const override;
};
