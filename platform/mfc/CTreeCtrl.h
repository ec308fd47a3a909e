#pragma once

// Tree view ("SysTreeView32"): items with text, image (and selected image)
// and item data under the root or a parent, expand and collapse, the
// selected item, walks (root, next sibling, child, parent), hit test at a
// point in client pixels, delete one or all. Notifications to the parent:
// TVN_SELCHANGING / TVN_SELCHANGED (NMTREEVIEW with the old and new item, by
// the user or the program), TVN_ITEMEXPANDED, TVN_DELETEITEM, NM_CLICK /
// NM_DBLCLK / NM_RCLICK (NMHDR; NM_CLICK comes before the selection moves
// and before a click on a check box changes it, as on Windows) and
// NM_CUSTOMDRAW (pre-paint and item stages; clrText colours an item). With
// TVS_CHECKBOXES every item shows a check box (state image 1 unchecked,
// 2 checked; the hit test says TVHT_ONITEMSTATEICON over it). Every member is a message (safe from
// worker threads, which wait).

#include <cstring>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"
#include "platform/mfc/CommonControls.h"

class CImageList;

class MFC_API CTreeCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_TREEVIEW, "", style, rect, parent, id);
    }
    using CWnd::Create;

    HTREEITEM InsertItem(const TVINSERTSTRUCT* insert) {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
    }
    HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state,
                         UINT stateMask, LPARAM param, HTREEITEM parent, HTREEITEM after) {
        TVINSERTSTRUCT tis;
        tis.hParent = parent;
        tis.hInsertAfter = after;
        tis.item.mask = mask;
        tis.item.pszText = const_cast<LPSTR>(text);
        tis.item.iImage = image;
        tis.item.iSelectedImage = selectedImage;
        tis.item.state = state;
        tis.item.stateMask = stateMask;
        tis.item.lParam = param;
        return InsertItem(&tis);
    }
    // Inserts under parent (TVI_ROOT: top level) after a sibling (TVI_LAST,
    // TVI_FIRST, TVI_SORT); null on failure.
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
        return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
    }
    HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST) {
        return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage,
                          0, 0, 0, parent, after);
    }
    // Deletes the item and its children (TVI_ROOT: all).
    BOOL DeleteItem(HTREEITEM item) {
        return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) {
        return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
    }
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    // Selects item (null: none), sending TVN_SELCHANGING / TVN_SELCHANGED.
    BOOL SelectItem(HTREEITEM item) {
        return static_cast<BOOL>(
            SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
    }

    BOOL GetItem(TVITEM* item) const {
        return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(TVITEM* item) {
        return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text) {
        TVITEM it;
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = const_cast<LPSTR>(text);
        return SetItem(&it);
    }
    DWORD_PTR GetItemData(HTREEITEM item) const {
        TVITEM it;
        it.mask = TVIF_PARAM;
        it.hItem = item;
        return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
    }
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data) {
        TVITEM it;
        it.mask = TVIF_PARAM;
        it.hItem = item;
        it.lParam = static_cast<LPARAM>(data);
        return SetItem(&it);
    }
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
        TVITEM it;
        it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        it.hItem = item;
        if (!GetItem(&it)) {
            return FALSE;
        }
        image = it.iImage;
        selectedImage = it.iSelectedImage;
        return TRUE;
    }
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage) {
        TVITEM it;
        it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        it.hItem = item;
        it.iImage = image;
        it.iSelectedImage = selectedImage;
        return SetItem(&it);
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const {
        return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                                             static_cast<LPARAM>(mask)));
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask) {
        TVITEM it;
        it.mask = TVIF_STATE;
        it.hItem = item;
        it.state = state;
        it.stateMask = mask;
        return SetItem(&it);
    }
    // Check boxes (TVS_CHECKBOXES): the item's check, state image 2.
    BOOL GetCheck(HTREEITEM item) const {
        return STATEIMAGEINDEX(GetItemState(item, TVIS_STATEIMAGEMASK)) == 2;
    }
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE) {
        return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
    }

    // Item at pt (client pixels) with the TVHT_ flags; null when none.
    HTREEITEM HitTest(CPoint pt, UINT* flags = nullptr) const {
        TVHITTESTINFO info;
        info.pt = pt;
        HTREEITEM h = HitTest(&info);
        if (flags) {
            *flags = info.flags;
        }
        return h;
    }
    HTREEITEM HitTest(TVHITTESTINFO* info) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
        if (!rect) {
            return FALSE;
        }
        static_assert(sizeof(RECT) >= sizeof(HTREEITEM), "the item travels in the rectangle");
        std::memcpy(static_cast<void*>(rect), &item, sizeof(item));
        return static_cast<BOOL>(
            SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
    }
    BOOL EnsureVisible(HTREEITEM item) {
        return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
    }
    // The tree borrows images (TVSIL_NORMAL); returns the previous ones.
    CImageList* SetImageList(CImageList* images, int which) {
        return reinterpret_cast<CImageList*>(SendMessage(
            TVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(images)));
    }
    COLORREF SetTextColor(COLORREF c) {
        return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c)));
    }
    COLORREF SetBkColor(COLORREF c) {
        return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(c)));
    }
};
