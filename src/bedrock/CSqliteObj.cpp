#include "bedrock/CSqliteObj.h"

#include "bedrock/Logging.h"
#include "bedrock/SqlText.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <string>

namespace ORLEX {

namespace {

// Waiting on a lock held by another connection beats failing at once.
const int kBusyTimeoutMs = 5000;

struct DefaultPath {
    std::shared_mutex mutex;
    CData path{"/data/data.db"};
};

DefaultPath& defaultPath() {
    static DefaultPath* p = new DefaultPath;  // read during static teardown too
    return *p;
}

// File name -> mutex of the serial-access registry; entries are never freed.
struct SerialRegistry {
    std::mutex mutex;
    std::map<CData, std::unique_ptr<Poco::FastMutex>> files;
};

SerialRegistry& serialRegistry() {
    static SerialRegistry* r = new SerialRegistry;
    return *r;
}

Poco::FastMutex* serialMutexFor(const CData& file) {
    SerialRegistry& r = serialRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.files.find(file);
    return it == r.files.end() ? nullptr : it->second.get();
}

void logError(const std::string& text) {
    ORLEX_LOG_ERROR(text);
}

void logInvalidName(const char* what, const CData& name) {
    logError(std::string("invalid sql ") + what + ": " + name.c_str());
}

}  // namespace

CSqliteObj::CSqliteObj()
    : m_fileName(getDefaultConifgDBFile()), m_rows(new std::vector<CSqlQueryResult>) {
    open();
}

CSqliteObj::CSqliteObj(const CData& file)
    : m_fileName(file), m_rows(new std::vector<CSqlQueryResult>) {
    open();
}

CSqliteObj::CSqliteObj(sqlite3* handle)
    : m_fileName(""), m_db(handle), m_rows(new std::vector<CSqlQueryResult>), m_owns(false) {}

CSqliteObj::~CSqliteObj() {
    if (m_db != nullptr && m_owns) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void CSqliteObj::open() {
    m_owns = true;
    if (Sql::hasZeroByte(m_fileName)) {
        logError(std::string("open db ") + m_fileName.c_str() + " error,code = " +
                 std::to_string(SQLITE_CANTOPEN) + " : file name holds a zero byte");
        return;
    }
    const int rc = sqlite3_open(m_fileName.c_str(), &m_db);
    if (rc != SQLITE_OK) {
        std::ostringstream os;
        os << "open db " << m_fileName
           << " error,code = " << (m_db != nullptr ? sqlite3_errcode(m_db) : rc) << " : "
           << (m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        logError(os.str());
        return;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

int CSqliteObj::execText(const CData& sql, const std::vector<CData>* params,
                         SqlRowCallback callback, void* context, bool collect) {
    if (Sql::hasZeroByte(sql)) {
        m_rows->clear();
        logError(std::string("exce sql error: ") + std::to_string(SQLITE_MISUSE) +
                 " statement holds a zero byte, sql : " + sql.c_str());
        return -1;
    }
    return execSql(sql.c_str(), sql.length(), params, callback, context, collect);
}

// sqlite3_exec's behaviour (several statements, row callback, abort on a
// non-zero answer) on prepared statements, so that values can be bound and
// row values keep their full length.
int CSqliteObj::execSql(const char* sql, int length, const std::vector<CData>* params,
                        SqlRowCallback callback, void* context, bool collect) {
    if (sql == nullptr) {
        return -1;
    }
    m_rows->clear();
    Poco::FastMutex* serial = serialMutexFor(m_fileName);
    std::unique_lock<Poco::FastMutex> serialLock;
    if (serial != nullptr) {
        serialLock = std::unique_lock<Poco::FastMutex>(*serial);
    }

    int rc = SQLITE_OK;
    std::string errText;
    if (m_db == nullptr) {
        rc = SQLITE_MISUSE;
        errText = "database not open";
    }
    const char* tail = sql;
    const char* end = sql + length;
    size_t nextParam = 0;
    std::vector<char*> values;
    std::vector<char*> names;
    while (rc == SQLITE_OK && tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &stmt, &next);
        if (rc != SQLITE_OK) {
            errText = sqlite3_errmsg(m_db);
            break;
        }
        tail = next;
        if (stmt == nullptr) {
            continue;  // blanks or a comment
        }
        const int bindCount = sqlite3_bind_parameter_count(stmt);
        for (int k = 1; k <= bindCount && rc == SQLITE_OK; ++k) {
            if (params == nullptr || nextParam >= params->size()) {
                rc = SQLITE_RANGE;
                errText = "too few bound values";
                break;
            }
            const CData& v = (*params)[nextParam++];
            rc = sqlite3_bind_text(stmt, k, v.c_str(), v.length(), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK) {
                errText = sqlite3_errmsg(m_db);
            }
        }
        while (rc == SQLITE_OK) {
            const int step = sqlite3_step(stmt);
            if (step == SQLITE_DONE) {
                break;
            }
            if (step != SQLITE_ROW) {
                rc = step;
                errText = sqlite3_errmsg(m_db);
                break;
            }
            const int columns = sqlite3_column_count(stmt);
            if (collect) {
                CSqlQueryResult row;
                for (int i = 0; i < columns; ++i) {
                    const unsigned char* text = sqlite3_column_text(stmt, i);
                    if (text != nullptr) {
                        row.AddNameValue(CData(sqlite3_column_name(stmt, i)),
                                         CData(reinterpret_cast<const char*>(text),
                                               sqlite3_column_bytes(stmt, i)));
                    }
                }
                m_rows->push_back(row);
            } else if (callback != nullptr) {
                values.assign(static_cast<size_t>(columns), nullptr);
                names.assign(static_cast<size_t>(columns), nullptr);
                for (int i = 0; i < columns; ++i) {
                    values[i] = const_cast<char*>(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
                    names[i] = const_cast<char*>(sqlite3_column_name(stmt, i));
                }
                if (callback(context, columns, values.data(), names.data()) != 0) {
                    rc = SQLITE_ABORT;
                    errText = "query aborted";
                }
            }
        }
        sqlite3_finalize(stmt);
    }
    if (rc == SQLITE_OK && params != nullptr && nextParam != params->size()) {
        rc = SQLITE_RANGE;
        errText = "too many bound values";
    }
    if (serialLock.owns_lock()) {
        serialLock.unlock();
    }
    if (rc == SQLITE_OK) {
        return 0;
    }
    std::ostringstream os;
    os << "exce sql error: " << rc << " " << (errText.empty() ? "no error msg" : errText)
       << ", sql : " << std::string(sql, static_cast<size_t>(length));
    logError(os.str());
    return -1;
}

int CSqliteObj::Query(const char* sql) {
    return execSql(sql, sql ? static_cast<int>(std::strlen(sql)) : 0, nullptr, nullptr, nullptr,
                   true);
}

int CSqliteObj::Query(const CData& sql) {
    return execText(sql, nullptr, nullptr, nullptr, true);
}

int CSqliteObj::Query(const CData& sql, const std::vector<CData>& params) {
    return execText(sql, &params, nullptr, nullptr, true);
}

int CSqliteObj::Query(const char* sql, SqlRowCallback callback, void* context) {
    return execSql(sql, sql ? static_cast<int>(std::strlen(sql)) : 0, nullptr, callback, context,
                   false);
}

int CSqliteObj::Query(const CData& sql, SqlRowCallback callback, void* context) {
    return execText(sql, nullptr, callback, context, false);
}

int CSqliteObj::Exce(const char* sql) {
    return execSql(sql, sql ? static_cast<int>(std::strlen(sql)) : 0, nullptr, nullptr, nullptr,
                   false);
}

int CSqliteObj::Exce(const CData& sql) {
    return execText(sql, nullptr, nullptr, nullptr, false);
}

int CSqliteObj::Exce(const CData& sql, const std::vector<CData>& params) {
    return execText(sql, &params, nullptr, nullptr, false);
}

int CSqliteObj::BeginTransaction() {
    return Exce("begin transaction");
}
int CSqliteObj::CommitTransaction() {
    return Exce("commit transaction");
}
int CSqliteObj::RollbackTransaction() {
    return Exce("rollback transaction");
}

const CSqlQueryResult& CSqliteObj::GetRecord(int i) const {
    if (i < 0 || i >= GetRecodCount()) {
        throw Poco::RangeException("GetRecord out of range: " + std::to_string(i));
    }
    return (*m_rows)[static_cast<size_t>(i)];
}

int CSqliteObj::GetRecord(int i, CSqlQueryResult& out) const {
    if (i < 0 || i >= GetRecodCount()) {
        return -1;
    }
    out = (*m_rows)[static_cast<size_t>(i)];
    return 0;
}

CData CSqliteObj::GetValue(int i, const char* name) const {
    return GetRecord(i).GetValue(name);
}
CData CSqliteObj::GetValue(int i, const CData& name) const {
    return GetRecord(i).GetValue(name);
}
int CSqliteObj::GetIntValue(int i, const char* name) const {
    return GetRecord(i).GetIntValue(name);
}
int CSqliteObj::GetIntValue(int i, const CData& name) const {
    return GetRecord(i).GetIntValue(name);
}
double CSqliteObj::GetDoublueValue(int i, const char* name) const {
    return GetRecord(i).GetDoublueValue(name);
}
double CSqliteObj::GetDoublueValue(int i, const CData& name) const {
    return GetRecord(i).GetDoublueValue(name);
}

int CSqliteObj::GetColumn(std::vector<CData>& out) const {
    return GetRecord(0).GetColumn(out);
}

bool CSqliteObj::IsTableExist(const char* table) {
    if (table == nullptr) {
        return false;
    }
    if (Query(CData("select type,name from sqlite_master where type='table' and name=?"),
              std::vector<CData>{CData(table)}) != 0) {
        return false;
    }
    return GetRecodCount() == 1;
}

int CSqliteObj::GetChanges() const {
    return m_db != nullptr ? sqlite3_changes(m_db) : 0;
}

bool CSqliteObj::IsInTransaction() const {
    return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}

void CSqliteObj::AddRecord(CSqlQueryResult row) {
    m_rows->push_back(row);
}

void CSqliteObj::setDefaulConfigDBFile(const CData& path) {
    DefaultPath& d = defaultPath();
    std::unique_lock<std::shared_mutex> lock(d.mutex);
    d.path = path;
}

CData CSqliteObj::getDefaultConifgDBFile() {
    DefaultPath& d = defaultPath();
    std::shared_lock<std::shared_mutex> lock(d.mutex);
    return d.path;
}

int CSqliteObj::setSerialAccess(const CData& file) {
    SerialRegistry& r = serialRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.files.count(file) != 0) {
        return -1;
    }
    r.files[file] = std::make_unique<Poco::FastMutex>();
    return 0;
}

// ---- whole-statement builders ----

CData CSqliteObj::ConvertIntToStr(int value) {
    return CData(value);
}

CData CSqliteObj::BuildSelectAllSql(CData table) {
    if (!Sql::isIdentifier(table)) {
        logInvalidName("table", table);
        return CData("");
    }
    return CData("SELECT * FROM ") + table + ";";
}

namespace {

// name=value pairs joined by sep; false when a name is not a plain name.
bool joinPairs(const std::map<CData, CData>& pairs, const char* sep, bool numbersBare, CData& out) {
    bool first = true;
    for (const auto& kv : pairs) {
        if (!Sql::isIdentifier(kv.first)) {
            logInvalidName("column", kv.first);
            return false;
        }
        if (!first) {
            out += sep;
        }
        first = false;
        out += kv.first;
        out += "=";
        out += (numbersBare && Sql::isNumberText(kv.second)) ? kv.second : Sql::quote(kv.second);
    }
    return true;
}

}  // namespace

CData CSqliteObj::BuildSelectAllColumSql(std::map<CData, CData> conditions, CData table) {
    if (!Sql::isIdentifier(table)) {
        logInvalidName("table", table);
        return CData("");
    }
    CData sql = CData("SELECT * FROM ") + table;
    if (conditions.empty()) {
        return sql + ";";
    }
    sql += " WHERE ";
    if (!joinPairs(conditions, " and ", true, sql)) {
        return CData("");
    }
    return sql + ";";
}

CData CSqliteObj::BuildSelectSql(std::list<CData> columns, std::map<CData, CData> conditions,
                                 CData table) {
    if (!Sql::isIdentifier(table)) {
        logInvalidName("table", table);
        return CData("");
    }
    CData sql("SELECT ");
    bool first = true;
    for (const CData& c : columns) {
        if (!(c == "*") && !Sql::isIdentifier(c)) {
            logInvalidName("column", c);
            return CData("");
        }
        if (!first) {
            sql += ",";
        }
        first = false;
        sql += c;
    }
    sql += " FROM ";
    sql += table;
    if (conditions.empty()) {
        return sql + ";";
    }
    sql += " WHERE ";
    if (!joinPairs(conditions, " and ", false, sql)) {
        return CData("");
    }
    return sql + ";";
}

CData CSqliteObj::BuildInsertSql(std::map<CData, CData> values, CData table) {
    if (!Sql::isIdentifier(table)) {
        logInvalidName("table", table);
        return CData("");
    }
    CData names;
    CData vals;
    bool first = true;
    for (const auto& kv : values) {
        if (!Sql::isIdentifier(kv.first)) {
            logInvalidName("column", kv.first);
            return CData("");
        }
        if (!first) {
            names += ",";
            vals += ",";
        }
        first = false;
        names += kv.first;
        vals += Sql::quote(kv.second);
    }
    return CData("INSERT INTO ") + table + " (" + names + ") VALUES(" + vals + ");";
}

CData CSqliteObj::BuildUpdateSql(std::map<CData, CData> assignments,
                                 std::map<CData, CData> conditions, CData table) {
    if (!Sql::isIdentifier(table)) {
        logInvalidName("table", table);
        return CData("");
    }
    CData sql = CData("UPDATE ") + table + " SET ";
    if (!joinPairs(assignments, ",", false, sql)) {
        return CData("");
    }
    sql += " WHERE ";
    if (!joinPairs(conditions, " and ", false, sql)) {
        return CData("");
    }
    return sql + ";";
}

CData CSqliteObj::BuildDeleteSql(std::map<CData, CData> conditions, CData table) {
    if (!Sql::isIdentifier(table)) {
        logInvalidName("table", table);
        return CData("");
    }
    CData sql = CData("DELETE FROM ") + table + " WHERE ";
    if (!joinPairs(conditions, " and ", false, sql)) {
        return CData("");
    }
    return sql + ";";
}

}  // namespace ORLEX
