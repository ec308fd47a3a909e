// The MES client's database mode through unixODBC with SQLite's ODBC driver
// registered as "SQL Server" in an odbcinst.ini of the test's own folder
// (ODBCSYSINI); the identity table lives in a SQLite file, made and read
// back with the sqlite3 tool.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "MesTestSupport.h"
#include "prodtest/CQelMesSystem.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

namespace {

using QCHELPER::CQelMesSystem;
using QCHELPER::GetMesSettings;
using corvalatest::kSqliteOdbcDriver;
using corvalatest::OdbcFolder;
using corvalatest::Sql;

class MesDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        OdbcFolder();
        if (access(kSqliteOdbcDriver, R_OK) != 0) {
            GTEST_SKIP() << "libsqliteodbc is not installed (scripts/setup)";
        }
        db = folder.file("identity.db");
        Sql(db, "CREATE TABLE units (UID TEXT PRIMARY KEY, CMEI TEXT, [KEY] TEXT, SN TEXT, MAC TEXT, "
                "[DATE] TEXT, serial TEXT);"
                "INSERT INTO units VALUES ('U1','C1','K1','S1','AA:01',NULL,'ser1');"
                "INSERT INTO units VALUES ('U2','C2','K2','S2','AA:02','2026-01-01 00:00:00','ser2');");
        GetMesSettings() = QCHELPER::MesSettings{};
        GetMesSettings().mode = 1;
        GetMesSettings().dbSource = "localhost";
        GetMesSettings().dbName = db;
        GetMesSettings().dbAccount = "station";
        GetMesSettings().dbPassword = "p;w}d";
        GetMesSettings().dbTable = "units";
        GetMesSettings().loginTimeoutSeconds = 10;
        QCHELPER::SetMesLastErrorText("");
        QCHELPER::SetMesLastReplyText("");
    }
    void TearDown() override { GetMesSettings() = QCHELPER::MesSettings{}; }

    void FillFreeRows(int count) {
        std::ostringstream sql;
        sql << "BEGIN;";
        for (int i = 0; i < count; ++i) {
            sql << "INSERT INTO units (UID, CMEI, [KEY], SN, MAC, [DATE]) VALUES ('F" << i << "','c"
                << i << "','k" << i << "','s" << i << "','m" << i << "','');";
        }
        sql << "COMMIT;";
        Sql(db, sql.str());
    }

    orlextest::TempDir folder{"mes-db"};
    std::string db;
};

TEST_F(MesDatabase, ConnectionStringBracesEveryValue) {
    EXPECT_EQ(QCHELPER::BuildOdbcConnectionString("srv", "db;x", "u}", "p=1"),
              "Driver={SQL Server};Server=srv;Database={db;x};Uid={u}}};Pwd=p=1;");
    EXPECT_EQ(QCHELPER::BuildOdbcConnectionString(" s", "{d", "", "x;Driver={Other}"),
              "Driver={SQL Server};Server={ s};Database={{d};Uid=;Pwd={x;Driver={Other}}};");
    EXPECT_EQ(QCHELPER::MesColumnForField("wanmac"), "MAC");
    EXPECT_EQ(QCHELPER::MesColumnForField("lanmac"), "CMEI");
    EXPECT_EQ(QCHELPER::MesColumnForField("cst1"), "KEY");
    EXPECT_EQ(QCHELPER::MesColumnForField("seq"), "SN");
    EXPECT_EQ(QCHELPER::MesColumnForField("serial"), "serial");
}

TEST_F(MesDatabase, ReadWriteAndFindWithHostileValuesStoredAsTheyAre) {
    CQelMesSystem mes;
    EXPECT_EQ(mes.GetProductNo(), "units");
    EXPECT_EQ(mes.GetServiceAddress(), QCHELPER::CurrentOdbcConnectionString());
    ASSERT_EQ(mes.getProdField("units", "U1", "wanmac"), 0) << CQelMesSystem::GetLastErrorText();
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "AA:01");
    ASSERT_EQ(mes.getProdField("units", "U1", "serial"), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "ser1");
    ASSERT_EQ(mes.getProdField("units", "nobody", "cst1"), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "");

    const std::string hostile = "x' OR '1'='1'; DROP TABLE units; --";
    ASSERT_EQ(mes.updateField("U1", "cst1", hostile), 0) << CQelMesSystem::GetLastErrorText();
    EXPECT_EQ(Sql(db, "SELECT [KEY] FROM units WHERE UID='U1';"), hostile + "\n");
    EXPECT_EQ(Sql(db, "SELECT [KEY] FROM units WHERE UID='U2';"), "K2\n");
    ASSERT_EQ(mes.updateProdField("units", "U2", "seq", "S'2"), 0);
    EXPECT_EQ(Sql(db, "SELECT SN FROM units WHERE UID='U2';"), "S'2\n");
    ASSERT_EQ(mes.updateField("' OR 1=1 --", "wanmac", "ZZ"), 0);  // no such UID: nothing changes
    EXPECT_EQ(Sql(db, "SELECT COUNT(*) FROM units WHERE MAC='ZZ';"), "0\n");

    ASSERT_EQ(mes.getDuplicateValue("units", "wanmac", "AA:02"), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "U2");
    ASSERT_EQ(mes.getDuplicateValue("units", "cst1", hostile), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "U1");
    ASSERT_EQ(mes.getDuplicateValue("units", "wanmac", "held by nobody"), 0);
    EXPECT_EQ(CQelMesSystem::GetLastReplyText(), "");

    // route calls: the web service's; clearRoute names why it failed
    EXPECT_EQ(mes.createRoute({}), 0);
    EXPECT_EQ(mes.checkRoute("U1", "units", "S", false), 0);
    EXPECT_EQ(mes.clearRoute("U1", "units", "S", "E"), -1);
    EXPECT_EQ(CQelMesSystem::GetLastErrorText(), "clearRoute is not available in database mode");
}

TEST_F(MesDatabase, IdentifiersOutsideThePlainFormAreRefused) {
    CQelMesSystem mes;
    struct Case {
        std::string table;
        std::string field;
    } cases[] = {{"units; DROP TABLE units", "wanmac"},
                 {"units", "MAC] = 'x' --"},
                 {"my units", "seq"},
                 {"1units", "seq"},
                 {"units", "se;q"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + " / " + c.field);
        EXPECT_EQ(mes.getProdField(c.table, "U1", c.field), -1);
        const std::string bad = c.table.find_first_of("; ") != std::string::npos ||
                                        c.table[0] == '1'
                                    ? c.table
                                    : c.field;
        EXPECT_NE(CQelMesSystem::GetLastErrorText().find(bad), std::string::npos)
            << CQelMesSystem::GetLastErrorText();
        EXPECT_EQ(mes.updateProdField(c.table, "U1", c.field, "v"), -1);
        EXPECT_EQ(mes.getDuplicateValue(c.table, c.field, "v"), -1);
    }
    EXPECT_EQ(Sql(db, "SELECT COUNT(*) FROM units;"), "2\n");
}

TEST_F(MesDatabase, FailuresGiveTheLibraryTextOrNothing) {
    CQelMesSystem mes;
    EXPECT_EQ(mes.getProdField("missing_table", "U1", "seq"), -1);
    EXPECT_FALSE(CQelMesSystem::GetLastErrorText().empty());
    EXPECT_EQ(mes.getProdField("units", "U1", "nocolumn"), -1);
    EXPECT_FALSE(CQelMesSystem::GetLastErrorText().empty());
    // an empty table name: nothing done, the text stays
    QCHELPER::SetMesLastErrorText("earlier");
    EXPECT_EQ(mes.getProdField("", "U1", "seq"), -1);
    EXPECT_EQ(CQelMesSystem::GetLastErrorText(), "earlier");
    // a connection string over 1023 characters is refused
    GetMesSettings().dbPassword = std::string(1100, 'p');
    EXPECT_EQ(mes.getProdField("units", "U1", "seq"), -1);
    EXPECT_EQ(CQelMesSystem::GetLastErrorText(), "database connection string too long");
}

TEST_F(MesDatabase, SnDetailStampsTheRowItTakes) {
    CQelMesSystem mes;
    QCHELPER::MesUnitRecord record;
    ASSERT_EQ(mes.getSnDetail(1, record), 0) << CQelMesSystem::GetLastErrorText();
    EXPECT_EQ(record.prodNo, "units");
    EXPECT_EQ(record.pcbSeq, "U1");
    EXPECT_EQ(record.lanmac, "C1");
    EXPECT_EQ(record.cst1, "K1");
    EXPECT_EQ(record.seq, "S1");
    EXPECT_EQ(record.wanmac, "AA:01");
    const std::string stamp = Sql(db, "SELECT [DATE] FROM units WHERE UID='U1';");
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n)"))) << stamp;
    // every row handed out: 0, the record stays empty, nothing changes
    QCHELPER::MesUnitRecord none;
    ASSERT_EQ(mes.getSnDetail(1, none), 0);
    EXPECT_EQ(none.pcbSeq, "");
    EXPECT_EQ(none.wanmac, "");
    EXPECT_EQ(Sql(db, "SELECT [DATE] FROM units WHERE UID='U1';"), stamp);
}

// Takes count rows on a client of its own; the UIDs taken.
std::vector<std::string> TakeRows(int count) {
    CQelMesSystem mes;
    std::vector<std::string> uids;
    for (int i = 0; i < count; ++i) {
        QCHELPER::MesUnitRecord record;
        if (mes.getSnDetail(1, record) != 0 || record.pcbSeq.empty()) {
            break;
        }
        uids.push_back(record.pcbSeq);
    }
    return uids;
}

void ExpectEveryFreeRowTakenOnce(const std::vector<std::string>& uids, const std::string& db) {
    const std::set<std::string> distinct(uids.begin(), uids.end());
    EXPECT_EQ(uids.size(), 200u);
    EXPECT_EQ(distinct.size(), uids.size());
    EXPECT_EQ(Sql(db, "SELECT COUNT(*) FROM units WHERE [DATE] IS NULL OR [DATE] = '';"), "0\n");
    // every stamp is the time, none a claim left behind
    EXPECT_EQ(Sql(db, "SELECT COUNT(*) FROM units WHERE [DATE] NOT GLOB "
                      "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]';"),
              "0\n");
}

TEST_F(MesDatabase, TwoThreadsNeverTakeTheSameRow) {
    Sql(db, "UPDATE units SET [DATE]='2026-01-01 00:00:00';");
    FillFreeRows(200);
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::thread a([&] { first = TakeRows(100); });
    std::thread b([&] { second = TakeRows(100); });
    a.join();
    b.join();
    first.insert(first.end(), second.begin(), second.end());
    ExpectEveryFreeRowTakenOnce(first, db);
}

TEST_F(MesDatabase, TwoProcessesNeverTakeTheSameRow) {
    Sql(db, "UPDATE units SET [DATE]='2026-01-01 00:00:00';");
    FillFreeRows(200);
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::ofstream out(folder.file("taken" + std::to_string(c)));
            for (const std::string& uid : TakeRows(100)) {
                out << uid << "\n";
            }
            out.close();
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> uids;
    for (int c = 0; c < 2; ++c) {
        std::ifstream in(folder.file("taken" + std::to_string(c)));
        std::string line;
        int lines = 0;
        while (std::getline(in, line) && lines++ < 1000) {
            uids.push_back(line);
        }
    }
    ExpectEveryFreeRowTakenOnce(uids, db);
}

TEST_F(MesDatabase, ConnectionTest) {
    GetMesSettings().testLoginTimeoutSeconds = 5;
    EXPECT_TRUE(QCHELPER::TestDbConnection("localhost", db, "station", "p;w}d", "units"));
}

}  // namespace
