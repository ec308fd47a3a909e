#pragma once

// Date and time picker ("SysDateTimePick32"): a date (DTS_SHORTDATEFORMAT,
// DTS_LONGDATEFORMAT) or time (DTS_TIMEFORMAT) field, with a calendar drop
// down or up-down arrows (DTS_UPDOWN); SetFormat takes the Windows format
// language ("HH:mm:ss", "yyyy-MM-dd", 'literal' quotes, tt for AM/PM). A
// change by the user sends DTN_DATETIMECHANGE; SetTime sends nothing.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"

class MFC_API CDateTimeCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(DATETIMEPICK_CLASS, "", style, rect, parent, id);
    }
    using CWnd::Create;

    BOOL SetFormat(LPCTSTR format) {
        return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format)));
    }
    // Sets the shown time; FALSE for an invalid one.
    BOOL SetTime(const SYSTEMTIME* time) {
        return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE,
                                             reinterpret_cast<LPARAM>(time)));
    }
    // GDT_VALID with time filled in.
    DWORD GetTime(SYSTEMTIME* time) const {
        return static_cast<DWORD>(
            SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
    }
    DWORD GetTime(SYSTEMTIME& time) const { return GetTime(&time); }
};
