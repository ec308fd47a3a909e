#pragma once

// The trackers of one canvas in drawing order: draws them, routes cursor and
// mouse-down handling to them and keeps at most one selected. It owns them.

#include <memory>
#include <vector>

#include "browserctl/panel/CObjectTracker.h"

class KQ410_API CTrackerCtrl {
public:
    CTrackerCtrl() = default;
    virtual ~CTrackerCtrl() = default;
    CTrackerCtrl(const CTrackerCtrl&) = delete;
    CTrackerCtrl& operator=(const CTrackerCtrl&) = delete;

    // Deselects every tracker, appends the new one (taking it) and selects it.
    void Add(CObjectTracker* tracker);
    // Deletes the first selected tracker and selects the one now at its
    // place (the first when it was the last); nothing when none is selected.
    void RemoveSelected();
    void RemoveAll();
    // Each tracker gets its position, then draws.
    void Draw(CDC* dc);
    // The first tracker that sets a cursor ends the search: TRUE.
    BOOL SetCursor(CWnd* canvas, UINT hitTest);
    // Selects and tracks the tracker hit at (x, y); clip (screen pixels, or
    // null) confines the cursor meanwhile. FALSE when nothing is hit (every
    // tracker deselected).
    BOOL OnLButtonDown(CWnd* canvas, const RECT* clip, UINT unused, int x, int y);
    // The rectangle of tracker index; FALSE past the end.
    BOOL GetTrackerRect(int index, RECT* out) const;

    int GetCount() const { return static_cast<int>(m_trackers.size()); }
    CObjectTracker* GetAt(int index) const;

private:
    std::vector<std::unique_ptr<CObjectTracker>> m_trackers;
};
