#pragma once

// The tree view control class ("SysTreeView32", private to the layer) on a
// QTreeWidget. Items are known by handles of the control's own table, so a
// stale HTREEITEM is refused instead of reaching a deleted Qt item.
//   TreeViewWidget.cpp    the view, its drawing and input, the driver side
//   TreeViewMessages.cpp  the window procedure: one handler per message
// UI thread.

#include <QPointer>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/mfc/CTreeCtrl.h"
#include "platform/mfc/ItemViews_p.h"

namespace mfc {
namespace treeview {

constexpr int kHandleRole = Qt::UserRole + 11;
constexpr int kParamRole = Qt::UserRole + 12;
constexpr int kImageRole = Qt::UserRole + 13;
constexpr int kSelImageRole = Qt::UserRole + 14;

struct TreeData {
    HWND hwnd = nullptr;
    QPointer<QTreeWidget> view;
    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> items;
    std::uintptr_t next = 0x100;
    CImageList* images = nullptr;
    COLORREF textColor = CLR_DEFAULT;
    int syncing = 0;               // >0 while the layer changes Qt's tree itself
    HTREEITEM selected = nullptr;  // the item TVN_SELCHANGED last reported
    LRESULT prepaint = CDRF_DODEFAULT;
    UINT action = TVC_UNKNOWN;  // cause of the selection change under way
    bool checkBoxes = false;    // TVS_CHECKBOXES: every item has a check box
};

// The state of hwnd when it is a live tree view; null otherwise.
std::shared_ptr<TreeData> DataOf(HWND hwnd);

HTREEITEM HandleOf(const QTreeWidgetItem* item);
// The Qt item of a handle of this tree; null for stale or foreign handles.
QTreeWidgetItem* ItemOf(TreeData& d, HTREEITEM h);
// The fields of mask of q into out (handle and children always).
void FillItem(TreeData& d, QTreeWidgetItem* q, TVITEM& out, UINT mask);
// Shows q's image (the selected image while it is selected).
void ShowImage(TreeData& d, QTreeWidgetItem* q);
// The state-image bits of q's check box (0 without TVS_CHECKBOXES), and
// setting them (state image 2 checks it, any other unchecks it).
UINT CheckStateImage(const TreeData& d, const QTreeWidgetItem* q);
void SetCheckStateImage(TreeData& d, QTreeWidgetItem* q, UINT stateImage);
// q's check box in viewport pixels (empty without one).
QRect CheckRect(TreeData& d, QTreeWidgetItem* q);
// TVN_SELCHANGING (non-zero refuses) and TVN_SELCHANGED for a move from old to now.
bool NotifySelection(const std::shared_ptr<TreeData>& dp, HTREEITEM old, HTREEITEM now,
                     UINT action);
// Moves Qt's current item to h without notifications.
void SetCurrentQuiet(TreeData& d, HTREEITEM h);

// The window procedure of the class.
LRESULT TreeProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

}  // namespace treeview
}  // namespace mfc
