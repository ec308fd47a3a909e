#pragma once

// The rectangle editor: a child window on which a page places, moves and
// resizes a bounded number of rectangles over a picture or a plain
// background, optionally on a grid, with minimum sizes, margins and an
// overlap rule. Each rectangle carries the page's value and a fill colour;
// the parent is told by posted messages when one is selected or added.
// Coordinates are client pixels. Pages create it as a "Static" with
// SS_NOTIFY (Create), then call SetRects to give it its slots.
//
// Threads: UI thread only; the parent hears of changes through posted messages.

#include <memory>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/Mfc.h"

// Posted to the parent: wParam = slot, lParam = the rectangle's value.
constexpr UINT WM_RECTSET_SELECT = WM_USER + 123;
// Posted to the parent: wParam = 1, lParam = the selected slot (the new one).
constexpr UINT WM_RECTSET_ADDED = WM_USER + 124;

class KQ410_API CRectSetCtrl : public CWnd {
public:
    // Edit flags of a rectangle: any non-zero value moves, bit 1 resizes.
    static constexpr int kMove = 1;
    static constexpr int kResize = 2;
    static constexpr int kHandleSize = 5;
    static constexpr int kSnapStep = 30;
    static constexpr COLORREF kBackground = RGB(14, 95, 154);
    static constexpr COLORREF kFill = RGB(255, 220, 0);
    static constexpr COLORREF kSelection = RGB(200, 0, 0);
    static constexpr COLORREF kGridLine = RGB(150, 150, 150);

    // Asked before a drag changes a rectangle: the client width and height,
    // the proposed rectangle (it may adjust it), the selected slot and the
    // user data; zero refuses the change.
    using ValidateCallback = int (*)(int width, int height, RECT* proposed, int slot,
                                     void* userData);

    CRectSetCtrl();
    ~CRectSetCtrl() override;
    CRectSetCtrl(const CRectSetCtrl&) = delete;
    CRectSetCtrl& operator=(const CRectSetCtrl&) = delete;

    // Drops the background picture, then the window.
    BOOL DestroyWindow() override;

    // Deletes every rectangle, makes capacity empty slots and adds the count
    // rectangles (value values[j], or 0 without values), each selected in
    // turn; the window is repainted. 1.
    int SetRects(const RECT* rects, int count, int capacity, const int* values);
    // Copies the rectangles of the used slots in slot order into out (room
    // for the capacity); returns how many.
    int GetRects(RECT* out) const;
    // Fits rect into the client area and adds it in the first empty slot,
    // selected; FALSE when every slot is used.
    BOOL AddRect(RECT rect, int value);
    // Deletes the rectangle of slot and selects the first remaining one;
    // an empty or unknown slot changes nothing. 1.
    int DeleteRect(int slot);
    void DeleteAllRects();
    // Selects slot (posting WM_RECTSET_SELECT); an empty or unknown slot
    // leaves nothing selected. 1.
    int SelectRect(int slot);
    void SetRectColor(int slot, COLORREF colour);
    // The picture of the file (bitmap, JPEG, PNG, GIF) becomes the
    // background; a file that does not load leaves the plain one. 1.
    BOOL SetBackgroundImage(LPCTSTR path);
    // Rounded to the grid steps, raised to the minimum size. 1.
    int SetDefaultRectSize(int width, int height);
    // Rounded to the grid steps (at least one step), then the default size
    // again; FALSE for a negative height.
    BOOL SetMinRectSize(int width, int height);
    // Rounded to the grid steps (a positive value at least one step); FALSE
    // when any is negative.
    BOOL SetMargins(int left, int top, int right, int bottom);
    // Shrinks the window to multiples of 30 pixels, makes 30 the grid of
    // both axes and applies the sizes, gaps and margins again on it. 1.
    int SnapToGrid();

    // Set by the owner directly.
    int m_newItemFlags = kMove;  // edit flags of the rectangles added from now on
    int m_allowOverlap = 1;      // 0: no rectangle may meet another inflated by the gaps
    int m_gapX = 0;
    int m_gapY = 0;
    ValidateCallback m_validateCallback = nullptr;
    void* m_validateUserData = nullptr;

    // What the editor holds (pages and tests).
    int Capacity() const { return static_cast<int>(m_slots.size()); }
    int SelectedIndex() const { return m_selectedIndex; }
    int UsedSlots() const;
    // The rectangle, value and colour of a used slot (false when empty).
    bool RectAt(int slot, CRect& rect) const;
    int ValueAt(int slot) const;
    COLORREF ColourAt(int slot) const;
    // The hit code (0..8) of the slot's rectangle at p, -1 when none.
    int HitCode(int slot, CPoint p) const;
    CSize DefaultRectSize() const { return CSize(m_defaultWidth, m_defaultHeight); }
    CSize MinRectSize() const { return CSize(m_minWidth, m_minHeight); }
    CRect Margins() const {
        return CRect(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom);
    }
    CSize GridSteps() const { return CSize(m_gridX, m_gridY); }
    bool HasBackgroundPicture() const { return !m_backgroundPicture.IsNull(); }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint p);
    void OnMouseMove(UINT flags, CPoint p);
    void OnLButtonUp(UINT flags, CPoint p);
    void OnKillFocus(CWnd* next);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    struct Item;

    Item* At(int slot) const;
    CRect Client() const;
    // The rectangle check: sizes, client area, overlap and grid (slot -1: a new one).
    bool RectAcceptable(int slot, const CRect& r) const;
    CRect ProposedDrag(const Item& item, CPoint p) const;
    void StartDrag(Item& item, int code, CPoint p);
    void EndDrag();
    void DrawItem(int slot);
    void Repaint(const CRect& area);
    void PostToParent(UINT message, WPARAM wParam, LPARAM lParam) const;

    std::vector<std::unique_ptr<Item>> m_slots;  // capacity slots, empty ones null
    int m_defaultWidth = 50;
    int m_defaultHeight = 50;
    int m_selectedIndex = -1;
    CImage m_backgroundPicture;
    CBrush m_backgroundBrush;
    int m_marginLeft = 0;
    int m_marginTop = 0;
    int m_marginRight = 0;
    int m_marginBottom = 0;
    int m_minWidth = -1;
    int m_minHeight = -1;
    int m_gridX = 1;
    int m_gridY = 1;
};
