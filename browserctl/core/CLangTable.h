#pragma once

// The device engine's language table (one per CCtl): text id -> key and
// text, started from the built-in records and refilled from the language
// files. Not thread-safe: the engine's UI thread owns it.

#include <string>
#include <unordered_map>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/core/LangTypes.h"

class KQ410_API CLangTable {
public:
    // Enters every built-in record in table order, so for an id that occurs
    // twice the later record wins; restores the Chinese defaults.
    void EnterBuiltins();

    // Loads language (0..24) from folder (ending in "/"): language 0 first
    // restores the built-in records; the language's file, or "eng.ini" when
    // that file does not exist, becomes CLangIni's file; then every record
    // whose key the file holds with a non-empty text takes that text, cut to
    // kLangTableChars characters (keys the file lacks keep their texts).
    // False, with nothing changed, for a language outside 0..24.
    bool Load(const std::string& folder, int language);

    // Replaces the texts from one file as Load does; false when it cannot be read.
    bool LoadTexts(const std::string& path);

    // Clears out, then copies the record of id into it; true when the id is present.
    bool Lookup(tagLangStringID id, tagLangString* out) const;

    size_t Size() const { return m_map.size(); }

private:
    std::unordered_map<tagLangStringID, tagLangString> m_map;
};
