#include "bedrock/CKeyValueCache.h"

#include "bedrock/CProperties.h"
#include "bedrock/CSimpleSqlBuild.h"
#include "bedrock/CSqliteObj.h"

#include <mutex>

namespace ORLEX {

struct CKeyValueCache::Impl {
    std::mutex mutex;
    CProperties entries;  // order of first insertion; a set replaces in place
};

CKeyValueCache* CKeyValueCache::m_pInstance = nullptr;

namespace {

std::once_flag g_instanceOnce;

const char* const kCreateTable =
    "CREATE TABLE [key_value] ([key] varchar(256) NOT NULL PRIMARY KEY, [value] varchar(2048))";

// Writes the pair through to the default database; 0 or -1.
int writePair(const CData& key, const CData& value) {
    CSqliteObj db;
    if (db.Query(CData("select key from key_value where key=?"), std::vector<CData>{key}) != 0) {
        return -1;
    }
    Sql::CSimpleSqlBuild build(db.GetRecodCount() > 0 ? Sql::SQL_UPDATE : Sql::SQL_INSERT,
                               "key_value");
    if (db.GetRecodCount() > 0) {
        build.setValue("value", value);
        build.setCondition("key", key, nullptr, "=");
    } else {
        build.setValue("key", key);
        build.setValue("value", value);
    }
    std::vector<CData> params;
    const CData sql = build.getBoundSql(params);
    if (sql.empty()) {
        return -1;
    }
    return db.Exce(sql, params);
}

}  // namespace

CKeyValueCache::CKeyValueCache() : m_impl(new Impl) {}

CKeyValueCache::~CKeyValueCache() = default;

CKeyValueCache& CKeyValueCache::getDefaultCache() {
    std::call_once(g_instanceOnce, [] { m_pInstance = new CKeyValueCache; });
    return *m_pInstance;
}

CData CKeyValueCache::getValue(const CData& key) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->entries.getProperty(key, CData(""));
}

CData CKeyValueCache::getValue(const char* key) {
    if (key == nullptr) {
        return CData("");
    }
    return getValue(CData(key));
}

int CKeyValueCache::setValue(const CData& key, const CData& value, bool saveToDB) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (saveToDB && writePair(key, value) != 0) {
        return -1;
    }
    m_impl->entries.setProperty(key, value);
    return 0;
}

int CKeyValueCache::setValue(const char* key, const char* value, bool saveToDB) {
    if (key == nullptr || value == nullptr) {
        return -1;
    }
    return setValue(CData(key), CData(value), saveToDB);
}

int CKeyValueCache::size() {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->entries.size();
}

void CKeyValueCache::names(std::vector<CData>& out) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->entries.names(out);
}

bool CKeyValueCache::empty() {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->entries.empty();
}

void CKeyValueCache::initFromDB() {
    CSqliteObj db;
    if (!db.IsTableExist("key_value")) {
        db.Exce(kCreateTable);
    }
    if (db.Query("select * from key_value") != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (int i = 0; i < db.GetRecodCount(); ++i) {
        const CSqlQueryResult& row = db.GetRecord(i);
        m_impl->entries.setProperty(row.GetValue("key"), row.GetValue("value"));
    }
}

}  // namespace ORLEX
