#pragma once

// Moves one binding's value between its record field and its control, by the
// binding's kind (tagCfgFieldBind.h). Both page runners and the page base use
// it, so every page shows and reads fields the same way. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/tagCfgFieldBind.h"

class CDialog;

namespace pages {

// Field to control id of dialog. 1 done; 0 when a kind that needs its control
// (3 to 7 and the pattern's kinds) finds it missing; kinds 0 to 2 skip a
// missing control and answer 1.
KQ410_API int ShowBinding(CDialog& dialog, int controlId, const tagCfgFieldBind& bind);
// Control to field. Kinds 0, 1 and 2 store an empty text, 0 and -1 when the
// control is missing; the others leave the field and answer 0. The result of
// the field store otherwise (1 stored).
KQ410_API int ReadBinding(CDialog& dialog, int controlId, tagCfgFieldBind& bind);

// The dotted text of a host-order address, and the host-order address of a
// dotted text (inet_addr's forms; anything else gives 255.255.255.255).
KQ410_API CString DottedAddress(uint32_t hostOrder);
KQ410_API uint32_t ParseDottedAddress(const CString& text);

}  // namespace pages
