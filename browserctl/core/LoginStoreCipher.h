#pragma once

// The sealed form of the saved default logins and its key.
//
// A sealed file is "KQLD", a version byte (1), a 12-byte random nonce, the
// AES-256-GCM ciphertext of the records and the 16-byte tag; the five header
// bytes are authenticated with it. The key is 32 random bytes (SecureRandom)
// in a key file of its own, mode 0600; a key file that group or others may
// read is refused. Any thread.

#include <string>

#include "browserctl/core/Kq410Export.h"

constexpr size_t kLoginKeyBytes = 32;

// True when bytes start like a sealed file (the old format cannot: its first
// word is a field length of at most 1023).
KQ410_API bool IsSealedLoginFile(const std::string& bytes);
// Seals plain under key (kLoginKeyBytes); false when the key is wrong or no
// random nonce can be had.
KQ410_API bool SealLoginRecords(const std::string& key, const std::string& plain,
                                std::string& sealed);
// Opens sealed under key into plain; false when it is malformed or fails
// authentication (plain stays empty).
KQ410_API bool OpenLoginRecords(const std::string& key, const std::string& sealed,
                                std::string& plain);

enum class LoginKeyState {
    Ok,
    Missing,  // no key file yet
    Refused,  // too open, wrong size or unreadable (logged)
};

// Reads the key file.
KQ410_API LoginKeyState ReadLoginKey(const std::string& path, std::string& key);
// Makes a new key and writes it to the key file (0600); false on failure.
KQ410_API bool CreateLoginKey(const std::string& path, std::string& key);

// Overwrites the bytes of a secret before its memory is given back (a wipe
// the compiler does not drop), then empties it.
KQ410_API void WipeSecret(std::string& secret);
KQ410_API void WipeSecretBytes(void* secret, size_t size);
