#pragma once

// The secrets of Corvala (device password, later the verification, neutral,
// database and checker passwords): kept out of the configuration ini in
// secrets.ini of the program data folder, mode 0600, written atomically
// (temporary file, rename) on an explicit Save only. Values are never logged.
// An ini that still holds a secret key gives it up at start (MigrateFrom).
// Thread-safe.

#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/CIniFile.h"

namespace QCHELPER {

struct SecretKey {
    const char* section;
    const char* key;
};

class CSecretsStore {
public:
    static CSecretsStore* Instance();

    // The keys kept here instead of the configuration ini; each later page
    // that has a secret adds its key to this list.
    static const std::vector<SecretKey>& Keys();

    // Reads the file at path (missing: no secrets yet); later saves go there.
    // The program uses ProgramDataFolder() + "secrets.ini".
    void Load(const std::string& path);
    std::string Path() const;

    // The stored value, def when none.
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& def) const;
    // Changes the value in memory; Save writes it.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Writes every value to the file (0600, temporary file and rename); false
    // when there is no path or the write failed (the old file stays).
    bool Save() const;

    // For every key of Keys() that iniPath still holds: the value moves here,
    // the key is removed from the ini, an info line names the key (never the
    // value). Saves when anything moved. Returns the number of keys moved,
    // -1 when the secrets could not be saved (the ini then keeps its keys).
    int MigrateFrom(const std::string& iniPath);

private:
    mutable std::mutex m_lock;
    std::string m_path;      // @GuardedBy m_lock
    win32::CIniFile m_file;  // @GuardedBy m_lock
};

}  // namespace QCHELPER
