#pragma once

// The COM library functions: per-thread initialisation and object creation
// by class id through the registry (CRegistry.h).
//
// CoInitializeEx counts per thread: the first call on a thread returns S_OK,
// each further one S_FALSE (and must be matched by a CoUninitialize as
// well); a call asking for the other threading choice than the thread's
// first returns RPC_E_CHANGED_MODE and counts nothing. Creating objects
// needs the calling thread initialised (CO_E_NOTINITIALIZED otherwise);
// calling objects does not.

#include "platform/com/ComInterfaces.h"

COM_API HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// CoInitializeEx with COINIT_APARTMENTTHREADED.
COM_API HRESULT CoInitialize(LPVOID reserved);
// Drops one initialisation of the calling thread (nothing when there is none).
COM_API void CoUninitialize();

// A new object of class clsid, its interface riid in *ppv. The registry
// names the class's server: a shared library, loaded by its path and asked
// through its DllGetClassObject, or a class linked into the program (the
// process module's factories). Results: S_OK; CO_E_NOTINITIALIZED;
// CLASS_E_NOAGGREGATION for an outer object; REGDB_E_CLASSNOTREG when the
// class is not registered; CO_E_DLLNOTFOUND when the library does not load
// and CO_E_ERRORINDLL when it lacks the export (both logged with the
// reason); CO_E_SERVER_EXEC_FAILURE when a linked class is not in the
// program; the factory's own results. The standard component categories
// manager (CLSID_StdComponentCategoriesMgr, ComCat.h) is always available.
COM_API HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID riid,
                                 LPVOID* ppv);
// Unloads the server libraries whose DllCanUnloadNow says S_OK.
COM_API void CoFreeUnusedLibraries();

namespace com {

// The calling thread's initialisation count (0: not initialised).
COM_API int InitializationCount();

}  // namespace com
