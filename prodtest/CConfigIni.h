#pragma once

// The configuration ini and the ini helpers every page uses. The file is the
// program path with ".ini" (ProgramPaths.h); lookups follow the
// private-profile rules (sections and keys case-blind, a missing file or key
// gives the default, writes keep the rest of the file). Text limits count
// characters. Secrets never live here: see CSecretsStore.h. Any thread.

#include <string>

namespace QCHELPER {

class CConfigIni {
public:
    // The process-wide object, made on first use with an empty path.
    static CConfigIni* Instance();
    // Path = GetConfigIniPath (called once at start-up).
    void UseModuleIni();
    // Reads and writes go to path (tests; UseModuleIni for the program).
    void UsePath(const std::string& path);
    std::string Path() const;

    // The integer of the key as GetPrivateProfileInt reads it; def when missing.
    int ReadInt(const std::string& section, const std::string& key, int def) const;
    // Writes "%d"; non-zero on success.
    int WriteInt(const std::string& section, const std::string& key, int value) const;
    // The key's text, at most 1023 characters; def when missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // Non-zero on success (an empty path fails).
    int WriteString(const std::string& section, const std::string& key,
                    const std::string& value) const;

private:
    std::string m_path;  // set at start-up, before other threads read it
};

// The key's text from the given ini file, at most 259 characters; empty when missing.
std::string ReadIniText(const std::string& section, const std::string& key,
                        const std::string& file);
// Writes the text into the file (made when missing); non-zero on success.
int WriteIniText(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file);
// Removes the key from the file; non-zero on success.
int RemoveIniKey(const std::string& section, const std::string& key, const std::string& file);

}  // namespace QCHELPER
