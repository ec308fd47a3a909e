// The control's module-side members: the about box of the stock AboutBox
// method and the "Properties" verb with the property page list.

#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/control/CKQ410PropPage.h"
#include "platform/com/COlePropertyPage.h"
#include "platform/mfc/CDialog.h"

namespace {

constexpr UINT kAboutBox = 1;

}  // namespace

void CKQ410Ctrl::AboutBox() {
    CDialog about(kAboutBox, this);
    about.DoModal();
}

std::vector<CLSID> CKQ410Ctrl::GetPropPageIDs() {
    return {CLSID_KQ410PropPage};
}

HRESULT CKQ410Ctrl::OnProperties() {
    const std::vector<CLSID> pages = GetPropPageIDs();
    IUnknown* self = GetIDispatch(FALSE);
    return OleCreatePropertyFrame(GetSafeHwnd(), 0, 0, kKQ410TypeName, self ? 1 : 0, &self,
                                  static_cast<ULONG>(pages.size()), pages.data(), 0, 0, nullptr);
}
