#pragma once

// The settings password ([autoCheck] checkerPwd): how its stored form is
// made and checked, and the prompt's check with the one-time replacement of
// the old form.
//
// The stored form is "pbkdf2-sha256$<iterations>$<salt>$<hash>": PBKDF2
// with HMAC-SHA-256 over the password's UTF-8 bytes, a 16-byte random salt
// and a 32-byte hash, both in Base64. It lives in the secrets file. The old
// form (the MD5 digest of the password in the ANSI code page, 32 lower-case
// hexadecimal digits put in a fixed order) is still accepted, once: the
// prompt that accepts it replaces it by the new form. The program's
// generator is the command-line tool corvala-checkerpwd.
//
// Any thread (the secrets store and the ini are thread-safe).

#include <string>

constexpr unsigned kCheckerPwdIterations = 200000;

struct CheckerPasswordForm {
    unsigned iterations = 0;
    std::string salt;  // raw bytes
    std::string hash;  // raw bytes (32)
};

// Reads a stored form of the new kind; false for any other text (also one
// whose Base64 is not in its canonical form, or an iteration count outside
// 1..10,000,000).
bool ParseCheckerPasswordForm(const std::string& text, CheckerPasswordForm& form);
std::string FormatCheckerPasswordForm(const CheckerPasswordForm& form);
// The stored form of password with a fresh salt.
std::string MakeCheckerPasswordForm(const std::string& password,
                                    unsigned iterations = kCheckerPwdIterations);
// True when password gives form's hash (compared in constant time).
bool MatchesCheckerPasswordForm(const CheckerPasswordForm& form, const std::string& password);

// The old form: the MD5 digest of password (UI text, hashed in the ANSI
// code page) as 32 lower-case hexadecimal digits; empty for an empty text.
std::string CheckerPasswordDigest(const std::string& password);
// The digest's characters in the program's fixed order (32 characters);
// other lengths come back unchanged, empty for empty.
std::string ScrambleDigest(const std::string& digest);
// 32 lower-case hexadecimal digits.
bool IsOldCheckerPasswordForm(const std::string& text);

// The prompt's check: true only when account, password and the stored form
// are all non-empty and password matches it. The stored form is the
// secrets file's, else the configuration ini's (a station that has not
// started the main dialog since the key was put there). An old form that
// matches is replaced by the new form in the secrets file (and the ini
// gives its key up); a new form found in the ini moves the same way.
bool VerifyCheckerPassword(const std::string& account, const std::string& password);
