#pragma once

// The older language-key table: numeric text ids to built-in texts, read by
// the encoding page for its captions. Holds the records the program reads
// (not the whole table of the original program). UI thread.

#include <string>
#include <unordered_map>

namespace QCHELPER {

using tagLangStringID = int;

struct tagLangString {
    std::string key;   // the text's key ("treeCodeCfg")
    std::string text;  // the built-in text
};

class CLangStringTable {
public:
    // The table, filled on first use.
    static CLangStringTable* Instance();
    // The built-in text of id; empty when the id is not in the table.
    std::string Lookup(tagLangStringID id) const;
    // The text of key in section "LANG" of the table's language file, with the
    // key itself as the default (at most 255 characters). The path is never
    // assigned, so this gives the key.
    std::string ReadLangFileText(const std::string& key) const;

    CLangStringTable();

private:
    std::string m_langFile;  // empty: the program never assigns one
    std::unordered_map<tagLangStringID, tagLangString> m_table;
};

}  // namespace QCHELPER
