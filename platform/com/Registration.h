#pragma once

// Registering servers in the layer's registry (CRegistry.h holds the file):
// a class under its CLSID and ProgID, a type library under its LIBID and
// version. Each registration rewrites its own entries, so running it twice
// gives the same file; its unregistration removes exactly those entries.
// Any thread; every change is one atomic rewrite of the file.

#include <string>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/TypeInfo.h"

namespace com {

// What a class entry holds.
struct ClassRegistration {
    CLSID clsid = CLSID_NULL;
    std::string progId;    // empty: no ProgID entry
    std::string typeName;  // the class's user-visible name
    ThreadingModel threadingModel = ThreadingModel::Apartment;
    bool control = false;      // an embeddable control
    int toolboxBitmap = 0;     // resource id of the toolbox bitmap, 0 for none
    DWORD miscStatus = 0;      // OLEMISC_* bits of a control, 0 for none
    GUID typeLib = GUID_NULL;  // the LIBID of the class's type library
    WORD typeLibMajor = 1;
    WORD typeLibMinor = 0;
};

// Writes the class entry with its server: the path of the shared library
// that exports DllGetClassObject, or an empty path for a class linked into
// the program (found among the process module's factories). S_OK, or
// REGDB_E_WRITEREGDB when the file cannot be written, E_INVALIDARG for a null
// CLSID, a ProgID with blanks or brackets, or texts of more than one line.
COM_API HRESULT RegisterServerClass(const ClassRegistration& registration,
                                    const std::string& serverPath);
// Removes the class entry (with its implemented categories) and its ProgID
// entry when that still names this class. S_OK also when nothing was there.
COM_API HRESULT UnregisterServerClass(REFCLSID clsid, const std::string& progId);

}  // namespace com

enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

// Registers a type library (name, LIBID, version, locale, help string) with
// the path of its module (empty for one linked into the program).
COM_API HRESULT RegisterTypeLib(const ITypeLib* typeLib, LPCOLESTR fullPath, LPCOLESTR helpDir);
// Removes the registration of LIBID and version; TYPE_E_REGISTRYACCESS when
// it is not registered.
COM_API HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid,
                                  SYSKIND syskind);
// The CLSID that a ProgID names (case-blind); CO_E_CLASSSTRING when none does.
COM_API HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
