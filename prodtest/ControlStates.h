#pragma once

// The control-state registry: a check state per control id of one owner
// dialog (the configuration page), kept for the whole process and across
// openings of the owner. Setting a state repaints the owner's control at
// once; the owner's WM_CTLCOLOR reads the state back (CheckStateBrushes.h).
// The registry never reaches a closed owner: it holds the owner's window
// handle (never reused), and the owner gives itself up when it is destroyed.
// UI thread.

#include "platform/mfc/CWnd.h"
#include "prodtest/CheckState.h"

// Makes dialog the owner (null: none).
void SetControlStateOwner(CWnd* dialog);
// Ends dialog's ownership when it is the owner (its window destruction).
void ReleaseControlStateOwner(const CWnd* dialog);
// Records state for id. With a live owner: a non-null text (ANSI code page)
// becomes the control's text, and the control is repainted at once.
void SetControlState(int id, CheckState state, const char* text);
// The recorded state of id; IGNORE when none was recorded.
CheckState GetControlState(int id);
