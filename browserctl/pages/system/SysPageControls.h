#pragma once

// Small control services the system pages share: combo items with item data,
// the selected position, a child's rectangle in its dialog and moves that keep
// its size. UI thread only; a null or missing control does nothing (and
// answers -1 or an empty rectangle).

#include "browserctl/core/Kq410Export.h"

#include "platform/mfc/Mfc.h"

namespace syspages {

// Adds text with its item data to a combo.
KQ410_API void AddComboItem(CWnd* combo, const char* text, int data);
// The selected position, -1 for none.
KQ410_API int ComboPosition(CWnd* combo);
// The rectangle of child id in the dialog's client coordinates.
KQ410_API CRect ChildRect(CWnd& dialog, int id);
// Moves child id to a new top (or left) edge, keeping its size and the other edge.
KQ410_API void MoveChildTop(CWnd& dialog, int id, int top);
KQ410_API void MoveChildLeft(CWnd& dialog, int id, int left);
// The text id of a disk's medium (command 80 byte 3): SATA, USB flash, SD card,
// mobile disk, DVD, or the plain disk text.
KQ410_API int MediumTextId(uint8_t medium);

}  // namespace syspages
