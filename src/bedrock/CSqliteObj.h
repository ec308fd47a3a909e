#pragma once

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"
#include "bedrock/CSqlQueryResult.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace ORLEX {

// SQLite row callback: (context, columns, values, names); non-zero stops the
// statement, which then fails.
typedef int (*SqlRowCallback)(void* context, int columns, char** values, char** names);

// One SQLite connection with the rows of its last row-collecting Query.
// Statements run synchronously on the calling thread; one object is used by
// one thread at a time. Every statement answers 0 on success and -1 on
// failure and logs the failure once at level 3. Statements given as CData
// that hold a zero byte are refused (-1) instead of being cut.
class BEDROCK_API CSqliteObj {
public:
    // Opens the default database (initially "/data/data.db").
    CSqliteObj();
    // Opens the given file (created when missing).
    explicit CSqliteObj(const CData& file);
    // Uses an open connection without owning it.
    explicit CSqliteObj(sqlite3* handle);
    // Closes the connection when this object opened it.
    virtual ~CSqliteObj();

    CSqliteObj(const CSqliteObj&) = delete;
    CSqliteObj& operator=(const CSqliteObj&) = delete;

    // Runs the statement and keeps its rows (GetRecord and friends).
    int Query(const char* sql);
    int Query(const CData& sql);
    // Runs the statement with values bound to its "?" parameters, in order
    // (the values keep every byte); keeps the rows.
    int Query(const CData& sql, const std::vector<CData>& params);
    // Runs the statement and hands each row to the callback; keeps no rows.
    int Query(const char* sql, SqlRowCallback callback, void* context);
    int Query(const CData& sql, SqlRowCallback callback, void* context);
    // Runs the statement without a callback.
    int Exce(const char* sql);
    int Exce(const CData& sql);
    // Runs the statement with values bound to its "?" parameters.
    int Exce(const CData& sql, const std::vector<CData>& params);

    // "begin transaction", "commit transaction", "rollback transaction".
    virtual int BeginTransaction();
    virtual int CommitTransaction();
    virtual int RollbackTransaction();

    // Rows kept by the last row-collecting Query.
    int GetRecodCount() const { return static_cast<int>(m_rows->size()); }
    // The i-th row; throws Poco::RangeException "GetRecord out of range: <i>".
    const CSqlQueryResult& GetRecord(int i) const;
    // Copies the i-th row into out: 0, or -1 for a bad index.
    int GetRecord(int i, CSqlQueryResult& out) const;
    // Value of a column of row i (range exception for a bad index).
    CData GetValue(int i, const char* name) const;
    CData GetValue(int i, const CData& name) const;
    int GetIntValue(int i, const char* name) const;
    int GetIntValue(int i, const CData& name) const;
    double GetDoublueValue(int i, const char* name) const;
    double GetDoublueValue(int i, const CData& name) const;
    // Appends the column names of row 0 (range exception without rows).
    int GetColumn(std::vector<CData>& out) const;

    // True when the table exists; false also when the query fails.
    bool IsTableExist(const char* table);

    CData GetDBName() const { return m_fileName; }
    sqlite3* GetSqliteDB() const { return m_db; }
    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    int GetChanges() const;
    // True while an explicit transaction is open on this connection.
    bool IsInTransaction() const;
    // Appends a row to the kept rows.
    void AddRecord(CSqlQueryResult row);

    // Default database path: set at start-up; any thread may read it.
    static void setDefaulConfigDBFile(const CData& path);
    static CData getDefaultConifgDBFile();
    // Makes every statement on this file name run one at a time in the
    // process: 0, or -1 when the name is already registered.
    static int setSerialAccess(const CData& file);

    // Whole-statement builders. Table and column names must be plain SQL
    // names (an invalid one gives the empty text, logged at level 3); values
    // are written as SQL string literals.
    static CData ConvertIntToStr(int value);
    static CData BuildSelectAllSql(CData table);
    // Condition values that are plain numbers stay unquoted ("id=3").
    static CData BuildSelectAllColumSql(std::map<CData, CData> conditions, CData table);
    static CData BuildSelectSql(std::list<CData> columns, std::map<CData, CData> conditions,
                                CData table);
    static CData BuildInsertSql(std::map<CData, CData> values, CData table);
    // Without conditions the text ends in " WHERE ;", which fails when run
    // (never an update of every row).
    static CData BuildUpdateSql(std::map<CData, CData> assignments,
                                std::map<CData, CData> conditions, CData table);
    // Without conditions the text ends in " WHERE ;" as well.
    static CData BuildDeleteSql(std::map<CData, CData> conditions, CData table);

private:
    int execSql(const char* sql, int length, const std::vector<CData>* params,
                SqlRowCallback callback, void* context, bool collect);
    int execText(const CData& sql, const std::vector<CData>* params, SqlRowCallback callback,
                 void* context, bool collect);
    void open();

    CData m_fileName;
    sqlite3* m_db = nullptr;
    std::unique_ptr<std::vector<CSqlQueryResult>> m_rows;
    bool m_owns = false;
};

}  // namespace ORLEX
