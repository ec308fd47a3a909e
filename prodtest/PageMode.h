#pragma once

// The device page a double-click on the main list opens; the page-mode
// combo lists exactly these in this order and its index is the mode.
enum PageMode { CONFIGURATION = 0, DEBUGER = 1, DEVICEMONITOR = 2 };

// The page opened last (set by CQelCfgHelperDlg::OnOpenDevicePage; read by
// the PTZ buttons of the pages). UI thread.
extern PageMode g_PageMode;
