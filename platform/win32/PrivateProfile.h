#pragma once

// The Win32 private-profile functions over CIniFile. Texts are UTF-8 and the
// sizes are bytes. Lookup rules: sections and keys case-blind, the first
// duplicate wins, a missing file or key gives the default. Writes keep the
// rest of the file and write UTF-8. Safe to call from any thread: writes of
// the process are serialised so that two writers never lose each other's keys.

#include "platform/win32/WinTypes.h"
#include "platform/win32/Win32Export.h"

// Copies the value (or the default, trailing blanks removed; "" for null) into
// buffer and returns the bytes copied without the terminator. A value that does
// not fit is cut to size - 1 bytes (never inside a UTF-8 character). With a
// null section the buffer gets the section names, with a null key the key
// names of section, each NUL-terminated, the list ending with an extra NUL;
// a list that does not fit is cut and the result is size - 2.
WIN32_API DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                        LPSTR buffer, DWORD size, LPCSTR file);
// The value read as an integer: leading blanks, an optional sign, decimal
// digits up to the first other character ("12ab" is 12, "ab" is 0); the
// default when the key is missing.
WIN32_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
// Sets key to value in section; a null value deletes the key, a null key the
// whole section. Creates the file and the section as needed. Non-zero on success.
WIN32_API BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Copies "key=value" lines of the section, each NUL-terminated, ending with an
// extra NUL; returns the bytes copied without the final NUL (size - 2 when cut).
WIN32_API DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);
// The section list of GetPrivateProfileString with a null section.
WIN32_API DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file);

// The same functions on the wide names the programs call (texts stay UTF-8).
#define GetPrivateProfileStringW GetPrivateProfileString
#define GetPrivateProfileIntW GetPrivateProfileInt
#define WritePrivateProfileStringW WritePrivateProfileString
#define GetPrivateProfileStringA GetPrivateProfileString
#define GetPrivateProfileIntA GetPrivateProfileInt
#define WritePrivateProfileStringA WritePrivateProfileString
