#pragma once

// Root of the classes that receive messages and commands through message maps.

#include "platform/mfc/MessageMap.h"

class MFC_API CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Routes a command (control id, notification code) to this object's map;
    // TRUE when a row handled it. pExtra and pHandlerInfo are unused.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // The first row of this object's maps (own class first) for message,
    // code and id; null when none.
    const mfc::MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;

protected:
    static const mfc::MessageMap* GetThisMessageMap();
    virtual const mfc::MessageMap* GetMessageMap() const;
};
