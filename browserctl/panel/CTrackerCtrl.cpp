#include "browserctl/panel/CTrackerCtrl.h"

#include "platform/mfc/WinUser.h"

void CTrackerCtrl::Add(CObjectTracker* tracker) {
    for (auto& each : m_trackers) {
        each->SetSelected(0);
    }
    m_trackers.emplace_back(tracker);
    tracker->SetSelected(1);
}

void CTrackerCtrl::RemoveSelected() {
    for (size_t i = 0; i < m_trackers.size(); ++i) {
        if (m_trackers[i]->m_selected == 0) {
            continue;
        }
        m_trackers.erase(m_trackers.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < m_trackers.size()) {
            m_trackers[i]->SetSelected(1);
        } else if (!m_trackers.empty()) {
            m_trackers.front()->SetSelected(1);
        }
        return;
    }
}

void CTrackerCtrl::RemoveAll() {
    m_trackers.clear();
}

void CTrackerCtrl::Draw(CDC* dc) {
    for (size_t i = 0; i < m_trackers.size(); ++i) {
        m_trackers[i]->SetIndex(static_cast<int>(i));
        m_trackers[i]->Draw(dc);
    }
}

BOOL CTrackerCtrl::SetCursor(CWnd* canvas, UINT hitTest) {
    for (auto& each : m_trackers) {
        if (each->SetCursor(canvas, hitTest) != 0) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CTrackerCtrl::OnLButtonDown(CWnd* canvas, const RECT* clip, UINT /*unused*/, int x, int y) {
    size_t hitIndex = m_trackers.size();
    int code = -1;
    for (size_t i = 0; i < m_trackers.size(); ++i) {
        code = m_trackers[i]->HitTest(x, y);
        if (code != -1) {
            hitIndex = i;
            break;
        }
        if (m_trackers[i]->m_selected != 0) {
            m_trackers[i]->SetSelected(0);
            m_trackers[i]->Invalidate(canvas);
        }
    }
    if (hitIndex == m_trackers.size()) {
        return FALSE;
    }
    CObjectTracker& hit = *m_trackers[hitIndex];
    if (hit.m_selected == 0) {
        hit.SetSelected(1);
        hit.Invalidate(canvas);
    }
    for (size_t i = hitIndex + 1; i < m_trackers.size(); ++i) {
        if (m_trackers[i]->m_selected != 0) {
            m_trackers[i]->SetSelected(0);
            m_trackers[i]->Invalidate(canvas);
        }
    }
    bool confined = false;
    if (clip != nullptr) {
        RECT confinement = *clip;
        if (code == 8) {
            // Keep the whole tracker inside the clip rectangle while it moves.
            POINT cursor{};
            GetCursorPos(&cursor);
            CRect screenRect(hit.GetRect());
            canvas->ClientToScreen(&screenRect);
            confinement.left = clip->left + (cursor.x - screenRect.left);
            confinement.top = clip->top + (cursor.y - screenRect.top);
            confinement.right = clip->right + (cursor.x - screenRect.right);
            confinement.bottom = clip->bottom + (cursor.y - screenRect.bottom);
        }
        ClipCursor(&confinement);
        confined = true;
    }
    hit.Track(canvas, x, y, nullptr);
    hit.Invalidate(canvas);
    if (confined) {
        ClipCursor(nullptr);
    }
    return TRUE;
}

BOOL CTrackerCtrl::GetTrackerRect(int index, RECT* out) const {
    if (index < 0 || index >= GetCount() || !m_trackers[static_cast<size_t>(index)]) {
        return FALSE;
    }
    *out = m_trackers[static_cast<size_t>(index)]->GetRect();
    return TRUE;
}

CObjectTracker* CTrackerCtrl::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return m_trackers[static_cast<size_t>(index)].get();
}
