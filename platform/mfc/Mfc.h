#pragma once

// The MFC stand-in in one include: windows, messages, dialogs, the basic and
// common controls, drawing, video surfaces, data exchange, message boxes,
// common dialogs and the application object.
//
// Threads: one UI thread (the main thread of a program on the layer's main,
// or the thread that called mfc::InitUiThread). Windows, dialogs and
// controls are used on it only; other threads reach windows through
// PostMessage and SendMessage (which blocks until the UI thread handled the
// message; the UI thread's waits keep serving such calls) and may show
// message boxes (shown on the UI thread while the worker waits).

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CDialogEx.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CIPAddressCtrl.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CProgressCtrl.h"
#include "platform/mfc/CPrompter.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CTreeCtrl.h"
#include "platform/mfc/CVideoSurface.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/ControlColours.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/UiWait.h"
#include "platform/mfc/WinUser.h"
