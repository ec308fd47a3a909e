// The notification path of the common controls, with MFC's reflection.

#include "platform/mfc/CommonControls.h"

#include "platform/mfc/WindowSystem_p.h"

namespace mfc {

LRESULT NotifyControl(HWND ctl, NMHDR& hdr) {
    WindowRecord* rec = FindRecord(ctl);
    if (!rec) {
        return 0;
    }
    hdr.hwndFrom = ctl;
    hdr.idFrom = static_cast<UINT_PTR>(rec->id);
    if (CWnd* self = CWnd::FromHandlePermanent(ctl)) {
        if (const MessageMapEntry* e = self->FindMessageEntry(WM_NOTIFY, hdr.code, kReflectId)) {
            return e->thunk(self, static_cast<WPARAM>(rec->id), reinterpret_cast<LPARAM>(&hdr));
        }
    }
    return NotifyParent(ctl, hdr);
}

}  // namespace mfc
