#pragma once

// The resource-script format of the layer (text, UTF-8):
//
//   # comment (also //)
//   STRINGTABLE
//   BEGIN
//       101 "关于 QelCfgHelper(&A)..."
//   END
//   ICON 128 "app.png"
//   BITMAP 200 "logo.bmp"
//   DIALOG 102 0 0 320 200
//   CAPTION "产测工具"
//   FONT 9 "MS Shell Dlg"
//   STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
//   BEGIN
//       CONTROL 1002 Button "搜索" 10 10 50 14 BS_PUSHBUTTON | WS_TABSTOP
//   END
//
// Numbers are decimal or 0x hex, optionally negative; strings take \" \\ \n
// \t escapes and "" for a quote; styles are names of the style table or
// numbers joined by '|'. A control gets WS_CHILD | WS_VISIBLE added (NOT
// WS_VISIBLE in the style removes it). Commas between fields are allowed.

#include <map>
#include <string>
#include <vector>

#include "platform/mfc/CResources.h"

namespace mfc {

struct ResourceScript {
    std::vector<DialogTemplate> dialogs;
    std::map<UINT, std::string> strings;
    std::map<UINT, std::string> icons;
    std::map<UINT, std::string> bitmaps;
};

// Parses text into script. False with "line N: reason" in error on bad input.
MFC_API bool ParseResourceScript(const std::string& text, ResourceScript& script,
                                 std::string& error);

// Value of a style name ("WS_CHILD", "BS_PUSHBUTTON", ...), false when unknown.
MFC_API bool LookupStyleName(const std::string& name, DWORD& value);
// Adds style names of further control classes.
MFC_API void RegisterStyleName(const std::string& name, DWORD value);

}  // namespace mfc
