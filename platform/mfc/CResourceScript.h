#pragma once

// The resource-script format of the layer (text, UTF-8):
//
//   # comment (also // and /* */)
//   #include "resource.h"          // #define NAME value lines: ids by name
//   #define IDD_MAIN 102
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
//       CONTROL 1003 Static IDI_LOGO 10 30 32 32 SS_ICON    // a picture by its id
//   END
//   MENU 264
//   BEGIN
//       POPUP "Fluency"
//       BEGIN
//           MENUITEM "流畅等级高" 32782
//           MENUITEM SEPARATOR
//           MENUITEM "x" 32770 GRAYED | CHECKED
//       END
//   END
//
// Numbers are decimal or 0x hex, optionally negative; every id may also be a
// name #defined before (a header shared with the C++ code: #include reads its
// #define lines, relative to the script's folder); strings take \" \\ \n
// \t escapes and "" for a quote; styles are names of the style table or
// numbers joined by '|'. A control gets WS_CHILD | WS_VISIBLE added (NOT
// WS_VISIBLE in the style removes it). Commas between fields are allowed.
// ICON and BITMAP files are relative to the script's folder.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/CResources.h"

namespace mfc {

struct ResourceScript {
    std::vector<DialogTemplate> dialogs;
    std::map<UINT, std::string> strings;
    std::map<UINT, std::string> icons;
    std::map<UINT, std::string> bitmaps;
    std::map<UINT, MenuTemplate> menus;
    std::map<std::string, long long> symbols;  // the #define names
};

// Reads the text of an #include (a name as written); nullopt when missing.
using IncludeReader = std::function<std::optional<std::string>(const std::string& name)>;

// Parses text into script. False with "line N: reason" in error on bad input.
// Without a reader an #include is an error.
MFC_API bool ParseResourceScript(const std::string& text, ResourceScript& script,
                                 std::string& error);
MFC_API bool ParseResourceScript(const std::string& text, const IncludeReader& readInclude,
                                 ResourceScript& script, std::string& error);

// Value of a style name ("WS_CHILD", "BS_PUSHBUTTON", ...), false when unknown.
MFC_API bool LookupStyleName(const std::string& name, DWORD& value);
// Adds style names of further control classes.
MFC_API void RegisterStyleName(const std::string& name, DWORD value);

}  // namespace mfc
