#pragma once

// The look of the panel's flat picture buttons: one background and one
// text colour in every state.

#include "platform/mfc/CButtonST.h"

inline void SetButtonColours(CButtonST& button, COLORREF background, COLORREF text) {
    for (BYTE i : {CButtonST::BTNST_COLOR_BK_IN, CButtonST::BTNST_COLOR_BK_OUT,
                   CButtonST::BTNST_COLOR_BK_FOCUS}) {
        button.SetColor(i, background);
    }
    for (BYTE i : {CButtonST::BTNST_COLOR_FG_IN, CButtonST::BTNST_COLOR_FG_OUT,
                   CButtonST::BTNST_COLOR_FG_FOCUS}) {
        button.SetColor(i, text);
    }
}

// Flat, without border, in the given colours.
inline void SetFlatButton(CButtonST& button, COLORREF background, COLORREF text) {
    button.SetFlat(TRUE);
    button.DrawBorder(FALSE);
    SetButtonColours(button, background, text);
}
