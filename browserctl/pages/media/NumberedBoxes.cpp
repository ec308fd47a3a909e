#include "browserctl/pages/media/NumberedBoxes.h"

namespace media {

void CreateNumberedBoxes(CWnd& parent, CButton* boxes, int count, int firstId, int anchor, int x,
                         int dy, int perRow) {
    CRect at;
    if (CWnd* a = parent.GetDlgItem(anchor)) {
        a->GetWindowRect(&at);
        parent.ScreenToClient(&at);
    }
    for (int i = 0; i < count; ++i) {
        CString caption;
        caption.Format("%d", i + 1);
        const int left = x + 25 * (i % perRow);
        const int top = at.top + dy + 30 * (i / perRow);
        boxes[i].Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                        CRect(left, top, left + 22, top + 22), &parent, firstId + i);
        boxes[i].SetFont(parent.GetFont());
    }
}

}  // namespace media
