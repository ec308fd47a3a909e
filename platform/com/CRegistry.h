#pragma once

// The layer's registry: classes (CLSID -> server, ProgID, threading model,
// type library, control flags, implemented categories), ProgIDs, type
// libraries and component categories, kept in one ini file:
//
//   [ProgID\OrlexTest.Server.1]          CLSID={...}
//   [CLSID\{...}]                        ProgID=, TypeName=, InprocServer32=<path>
//                                        (or Linked=1), ThreadingModel=, Control=1,
//                                        ToolboxBitmap=, MiscStatus=, TypeLib=, Version=
//   [CLSID\{...}\Implemented Categories] {CATID}=
//   [TypeLib\{...}\1.0]                  Name=, HelpString=, Locale=, Path=
//   [Component Categories\{...}]         409=<description>
//
// The file is "com-registry.ini" in the registry folder: the folder set with
// SetFolder (a setting), else the one the environment variable
// ORLEX_COM_REGISTRY names, else $XDG_CONFIG_HOME/orlex (~/.config/orlex).
// Readers read the file anew each time (registrations of other processes
// count at once); each change rewrites it through a temporary file and a
// rename, under a lock file against concurrent writers. A damaged file (not
// UTF-8, a line or an entry that does not parse) is ignored with a logged
// error; the next change moves it aside ("com-registry.ini.bad") and writes
// a new file. Thread-safe.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Registration.h"

namespace win32 {
class CIniFile;
}
namespace ORLEX {
template <typename T>
class Singleton;
}

namespace com {

class COM_API CRegistry {
public:
    static CRegistry& Instance();

    // The registry folder (empty: back to the environment's choice).
    void SetFolder(const std::string& folder);
    std::string Folder() const;
    std::string FilePath() const;

    struct ClassEntry {
        ClassRegistration registration;
        std::string server;  // library path; empty when linked
        bool linked = false;
        std::vector<CATID> implementedCategories;
    };
    struct TypeLibEntry {
        GUID libid = GUID_NULL;
        WORD major = 0;
        WORD minor = 0;
        LCID lcid = 0;
        std::string name;
        std::string helpString;
        std::string path;
    };

    std::optional<ClassEntry> FindClass(REFCLSID clsid) const;
    std::optional<CLSID> FindProgId(const std::string& progId) const;
    std::optional<TypeLibEntry> FindTypeLib(REFGUID libid, WORD major, WORD minor) const;
    // The description of a category in a locale (hex LCID key), if registered.
    std::optional<std::string> FindCategory(REFCATID catid, LCID lcid) const;
    // True when the file exists and is not damaged.
    bool IsReadable() const;

    // The changes behind Registration.h and ICatRegister; S_OK, or
    // REGDB_E_WRITEREGDB when the file cannot be written.
    HRESULT AddClass(const ClassRegistration& registration, const std::string& serverPath);
    HRESULT RemoveClass(REFCLSID clsid, const std::string& progId);
    HRESULT AddTypeLib(const TypeLibEntry& entry);
    // TYPE_E_REGISTRYACCESS when the library is not registered.
    HRESULT RemoveTypeLib(REFGUID libid, WORD major, WORD minor);
    HRESULT AddCategory(REFCATID catid, LCID lcid, const std::string& description);
    HRESULT RemoveCategory(REFCATID catid);
    HRESULT AddImplementedCategory(REFCLSID clsid, REFCATID catid);
    HRESULT RemoveImplementedCategory(REFCLSID clsid, REFCATID catid);

private:
    CRegistry() = default;
    template <typename T>
    friend class ORLEX::Singleton;

    // Reads and checks the file into ini; false when it is missing or damaged
    // (damaged set for the latter, with the reason logged).
    bool Load(win32::CIniFile& ini, bool* damaged) const;
    // Runs change on the current contents and writes the result, under the
    // locks. change returns the result code; the file is written only when it
    // succeeds and changed something.
    HRESULT Edit(const std::function<HRESULT(win32::CIniFile&, bool& changed)>& change);

    mutable std::mutex m_lock;  // @GuardedBy: m_folder; serialises edits of this process
    std::string m_folder;
};

}  // namespace com
