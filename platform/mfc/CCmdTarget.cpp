// Message-map lookup and command routing of CCmdTarget.

#include "platform/mfc/CCmdTarget.h"

const mfc::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const mfc::MessageMapEntry kEntries[] = {{0, 0, 0, 0, nullptr}};
    static const mfc::MessageMap kMap = {nullptr, kEntries};
    return &kMap;
}

const mfc::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const mfc::MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    for (const mfc::MessageMap* map = GetMessageMap(); map;
         map = map->base ? map->base() : nullptr) {
        for (const mfc::MessageMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->message != message) {
                continue;
            }
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                if (e->code == code && id >= e->id && id <= e->lastId) {
                    return e;
                }
            } else {
                return e;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
    const auto* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (!e) {
        return FALSE;
    }
    e->thunk(this, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)), 0);
    return TRUE;
}
