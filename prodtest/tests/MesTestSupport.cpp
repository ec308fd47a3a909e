#include "MesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "testing/Process.h"
#include "testing/TempDir.h"

namespace corvalatest {

const std::string& OdbcFolder() {
    static orlextest::TempDir folder("mes-odbc");
    static const bool written = [] {
        std::ofstream ini(folder.file("odbcinst.ini"));
        ini << "[SQL Server]\nDescription=SQLite 3 for the tests\nDriver=" << kSqliteOdbcDriver
            << "\n";
        setenv("ODBCSYSINI", folder.path().c_str(), 1);
        setenv("TZ", "UTC", 1);
        tzset();
        return true;
    }();
    (void)written;
    return folder.path();
}

std::string Sql(const std::string& db, const std::string& statement) {
    const auto result = orlextest::run({"sqlite3", db, statement}, {"", false, 20000});
    EXPECT_TRUE(result.ok()) << statement << ": " << result.errors;
    return result.output;
}

}  // namespace corvalatest
