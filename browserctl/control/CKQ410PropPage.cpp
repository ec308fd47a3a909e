#include "browserctl/control/CKQ410PropPage.h"

#include "browserctl/control/ControlIds.h"

namespace {

// The page's own interface (it has no members).
constexpr IID IID_DKQ410PropPage = {
    0x5A3C1E25, 0x4B7D, 0x4E51, {0x9C, 0x2A, 0x61, 0x0D, 0x7F, 0x33, 0xA4, 0x10}};

}  // namespace

const com::CDispatchTable& CKQ410PropPage::GetDispatchTable() const {
    static const com::CDispatchTable table("_DKQ410PropPage", IID_DKQ410PropPage, {});
    return table;
}
