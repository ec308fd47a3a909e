#pragma once

// The program's resources: dialog templates, string table, icons and
// bitmaps, read from resource scripts (CResourceScript) that the program
// carries (embedded text or files in its folder). Thread-safe.

#include <initializer_list>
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

// One item of a menu template: a command, a separator (MF_SEPARATOR) or a
// pop-up (MF_POPUP) with items of its own.
struct MenuTemplate {
    UINT flags = 0;  // MF_STRING, MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_CHECKED, ...
    UINT id = 0;
    std::string text;
    std::vector<MenuTemplate> items;
};

// A picture file of the resources: its path, and its bytes when the program
// carries them (a resource script built into it).
struct ResourceFile {
    std::string path;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
};

// A file that a built-in resource script carries with it.
struct EmbeddedFile {
    const char* name;  // as the script names it
    const unsigned char* data;
    std::size_t size;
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
    // nothing of the script is added. Relative icon and bitmap paths and
    // #include names resolve against folder (when given), and the files of
    // embedded are used in place of files of those names.
    bool AddScript(const std::string& text, std::string* error = nullptr,
                   const std::string& folder = {}, const std::vector<EmbeddedFile>& embedded = {});
    // Reads a script file; relative paths resolve against the file's folder.
    bool LoadScriptFile(const std::string& path, std::string* error = nullptr);

    std::shared_ptr<const DialogTemplate> FindDialog(UINT id) const;
    std::optional<std::string> FindString(UINT id) const;
    // Path of the icon or bitmap file of id.
    std::optional<std::string> FindIcon(UINT id) const;
    std::optional<std::string> FindBitmap(UINT id) const;
    // The icon or bitmap file of id with the bytes the program carries.
    std::optional<ResourceFile> FindIconFile(UINT id) const;
    std::optional<ResourceFile> FindBitmapFile(UINT id) const;
    std::shared_ptr<const MenuTemplate> FindMenu(UINT id) const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::map<UINT, std::shared_ptr<const DialogTemplate>> m_dialogs;
    std::map<UINT, std::string> m_strings;
    std::map<UINT, ResourceFile> m_icons;
    std::map<UINT, ResourceFile> m_bitmaps;
    std::map<UINT, std::shared_ptr<const MenuTemplate>> m_menus;
};

// Registers a script at start-up (static initialisation of the program),
// with the folder it came from and the files it carries.
struct MFC_API ResourceScriptRegistrar {
    explicit ResourceScriptRegistrar(const char* scriptText);
    ResourceScriptRegistrar(const char* scriptText, const char* folder,
                            std::initializer_list<EmbeddedFile> embedded);
};

}  // namespace mfc
