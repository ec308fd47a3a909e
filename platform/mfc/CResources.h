#pragma once

// The program's resources: dialog templates, string table, icons and
// bitmaps, read from resource scripts (CResourceScript) that the program
// carries (embedded text or files in its folder). Thread-safe.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/MfcExport.h"
#include "platform/win32/WinTypes.h"

namespace mfc {

// One control of a dialog template; geometry in dialog units.
struct ControlTemplate {
    int id = -1;
    std::string className;  // "Button", "Edit", ... (a registered control class)
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};

// One dialog template; geometry in dialog units, which map to pixels through
// the dialog's font as on Windows.
struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int pointSize = 9;
    std::string face = "MS Shell Dlg";
    std::vector<ControlTemplate> controls;
};

class MFC_API CResources {
public:
    static CResources& Instance();

    // Parses a script and adds what it defines (an id defined again
    // replaces the older entry). False with error set on a syntax error; then
    // nothing of the script is added.
    bool AddScript(const std::string& text, std::string* error = nullptr);
    // Reads a script file; relative icon and bitmap paths are resolved
    // against the file's folder.
    bool LoadScriptFile(const std::string& path, std::string* error = nullptr);

    std::shared_ptr<const DialogTemplate> FindDialog(UINT id) const;
    std::optional<std::string> FindString(UINT id) const;
    // Path of the icon or bitmap file of id.
    std::optional<std::string> FindIcon(UINT id) const;
    std::optional<std::string> FindBitmap(UINT id) const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::map<UINT, std::shared_ptr<const DialogTemplate>> m_dialogs;
    std::map<UINT, std::string> m_strings;
    std::map<UINT, std::string> m_icons;
    std::map<UINT, std::string> m_bitmaps;
};

// Registers a script at start-up (static initialisation of the program).
struct MFC_API ResourceScriptRegistrar {
    explicit ResourceScriptRegistrar(const char* scriptText);
};

}  // namespace mfc
