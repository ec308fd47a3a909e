#pragma once

// The MES database of the tests: SQLite's ODBC driver registered as "SQL
// Server" in an odbcinst.ini of a folder of the test program's own
// (ODBCSYSINI, set once per process with TZ pinned to UTC), and the sqlite3
// tool to make and read the databases.

#include <string>

namespace corvalatest {

constexpr const char* kSqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// The folder of the driver registration.
const std::string& OdbcFolder();
// Runs statement on the SQLite file db with the sqlite3 tool; its output.
std::string Sql(const std::string& db, const std::string& statement);

}  // namespace corvalatest
