#pragma once

// Saved default logins: per device address a user name and password that a
// web page may offer again. They live in "ld.dat" in the data folder
// (ControlPaths.h), sealed with AES-256-GCM under the key in "ld.key" beside
// it (LoginStoreCipher.h). The plain form is the records of the old file:
// per entry three fields (address, user, password), each a 4-byte
// little-endian length and its bytes; texts are UTF-8.
//
// An old file (each field byte stored as its bitwise complement, no key) is
// read once and rewritten sealed. A sealed file that fails authentication,
// or whose key is gone, reads as empty (logged); a key file that others may
// read is refused. Every rewrite goes to a temporary file renamed into
// place, so a failed write keeps the old file.
//
// Scripts never get a password back: FindDefaultLogin says only whether one
// is stored; FindDefaultLoginPassword is for the control's own login.
// UI thread (every operation reads or rewrites the whole file).

#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

constexpr const char* kLoginFile = "ld.dat";
constexpr const char* kLoginKeyFile = "ld.key";
// Longest address, user or password in bytes.
constexpr size_t kLoginFieldMax = 1023;

struct tagDefaultLogin {
    std::string address;  // the lookup key, as the page gave it
    bool save = false;    // set: keep (store) or found (fetch); clear: remove or not found
    std::string user;
    std::string password;      // never filled by FindDefaultLogin
    bool hasPassword = false;  // FindDefaultLogin: a non-empty password is stored
};

// Empties entries, then reads every complete record with the save flag set.
// 1 when the file could be read (also when it is empty or reads as empty),
// -1 when it is missing or refused.
KQ410_API int LoadDefaultLogins(std::vector<tagDefaultLogin>& entries);
// Rewrites the file from the entries whose save flag is set and whose fields
// are within the limits (address and user 1..1023 bytes, password 0..1023),
// then wipes and empties the vector. 1, or -1 when the file could not be
// written (the old file and the entries stay).
KQ410_API int SaveDefaultLogins(std::vector<tagDefaultLogin>& entries);
// Fetch by address (exact bytes): the first saved entry sets the save flag,
// the user and hasPassword; none clears them. The password stays empty.
// -1 for an empty address or a file that is missing or refused, else 1.
KQ410_API int FindDefaultLogin(tagDefaultLogin& entry);
// The password of the first entry with address, for the control's login:
// 1 found, 0 none, -1 for an empty address or an unreadable file.
KQ410_API int FindDefaultLoginPassword(const std::string& address, std::string& password);
// With the save flag: replaces user and password of the first entry with
// the address, or appends the entry; without: removes the first entry with
// the address. 1 when the file was rewritten, -1 when the entry breaks the
// limits (nothing is touched), the file is refused or the rewrite failed.
KQ410_API int StoreDefaultLogin(const tagDefaultLogin& entry);

// The old file's byte transform: every byte becomes its bitwise complement
// (the same call turns it back).
KQ410_API void ScrambleLoginField(std::string& field);
// The records of entries (save set, within the limits) in the plain or the
// old (scrambled) form.
KQ410_API std::string EncodeLoginRecords(const std::vector<tagDefaultLogin>& entries,
                                         bool scrambled);
// Every complete record of bytes, with the save flag set; reading stops at
// the first damaged field (a length of 0 or above 1023 for address or user,
// above 1023 for the password, or too few bytes), earlier records are kept.
KQ410_API std::vector<tagDefaultLogin> DecodeLoginRecords(const std::string& bytes, bool scrambled);
// Wipes every password, then empties entries.
KQ410_API void WipeLogins(std::vector<tagDefaultLogin>& entries);
