#pragma once

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

#include <memory>
#include <vector>

namespace ORLEX {

// Process-wide store of text values by text key, in memory and, on request,
// in the table key_value of the default database. Entries keep the order of
// their first insertion. Any thread; one mutex guards the entries (a
// write-through runs while it is held).
class BEDROCK_API CKeyValueCache {
public:
    CKeyValueCache();
    ~CKeyValueCache();
    CKeyValueCache(const CKeyValueCache&) = delete;
    CKeyValueCache& operator=(const CKeyValueCache&) = delete;

    // The shared instance, created on first call and never deleted.
    static CKeyValueCache& getDefaultCache();

    // The value, or the empty text for an absent key.
    CData getValue(const CData& key);
    CData getValue(const char* key);
    // Stores the value (and first writes it to key_value when saveToDB):
    // 0, or -1 when the database write failed (the entry is then unchanged)
    // or a pointer argument is null.
    int setValue(const CData& key, const CData& value, bool saveToDB);
    int setValue(const char* key, const char* value, bool saveToDB);

    int size();
    // Appends the keys in entry order.
    void names(std::vector<CData>& out);
    bool empty();

    // Creates key_value when missing and loads every row into memory (stored
    // values replace memory values of the same key; other entries stay).
    void initFromDB();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    static CKeyValueCache* m_pInstance;
};

}  // namespace ORLEX
