#include "bedrock/CSqliteObj.h"

#include "StorageTestUtil.h"
#include "testing/TempDir.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using ORLEX::CSqliteObj;
using ORLEX::CSqlQueryResult;

namespace {

class SqliteObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<CSqliteObj>(CData(dir.file("t.db").c_str()));
        ASSERT_EQ(0, db->Exce("create table t (id integer, name text, note text)"));
        ASSERT_EQ(0, db->Exce("insert into t values (1,'a',null),(2,'b','x'),(3,'c','y')"));
    }
    orlextest::TempDir dir;
    std::unique_ptr<CSqliteObj> db;
};

TEST_F(SqliteObjTest, QueryKeepsRowsAndAnyOtherStatementEmptiesThem) {
    ASSERT_EQ(0, db->Query("select * from t order by id"));
    ASSERT_EQ(3, db->GetRecodCount());
    EXPECT_EQ(CData("b"), db->GetValue(1, "name"));
    EXPECT_EQ(3, db->GetIntValue(2, "id"));
    std::vector<CData> cols;
    EXPECT_EQ(2, db->GetColumn(cols));  // row 0 has a NULL note
    EXPECT_EQ(CData("id"), cols[0]);

    EXPECT_EQ(0, db->Exce("update t set note='z' where id=1"));
    EXPECT_EQ(0, db->GetRecodCount());
    EXPECT_EQ(1, db->GetChanges());
}

TEST_F(SqliteObjTest, NullColumnIsAbsentFromTheRow) {
    ASSERT_EQ(0, db->Query("select * from t where id=1"));
    const CSqlQueryResult& row = db->GetRecord(0);
    EXPECT_EQ(2, row.GetColumCount());
    EXPECT_EQ(CData(""), row.GetValue("note"));
    EXPECT_EQ(0, row.GetIntValue("note"));
    EXPECT_THROW(row.GetValue(static_cast<const char*>(nullptr)), Poco::NullPointerException);
}

TEST_F(SqliteObjTest, RecordIndexOutOfRange) {
    ASSERT_EQ(0, db->Query("select * from t"));
    try {
        db->GetRecord(3);
        FAIL() << "no exception";
    } catch (const Poco::RangeException& e) {
        EXPECT_EQ("GetRecord out of range: 3", e.message());
    }
    CSqlQueryResult out;
    EXPECT_EQ(-1, db->GetRecord(3, out));
    EXPECT_EQ(-1, db->GetRecord(-1, out));
    EXPECT_EQ(0, db->GetRecord(2, out));
    EXPECT_EQ(CData("c"), out.GetValue("name"));
}

TEST_F(SqliteObjTest, CallbackSeesRowsAndCanStopTheStatement) {
    struct Ctx {
        int rows = 0;
        int stopAt = 0;
    } ctx;
    auto cb = [](void* c, int, char**, char**) -> int {
        auto* x = static_cast<Ctx*>(c);
        return ++x->rows == x->stopAt ? 1 : 0;
    };
    EXPECT_EQ(0, db->Query("select * from t", cb, &ctx));
    EXPECT_EQ(3, ctx.rows);
    EXPECT_EQ(0, db->GetRecodCount());
    ctx = Ctx{0, 2};
    EXPECT_EQ(-1, db->Query("select * from t", cb, &ctx));
    EXPECT_EQ(2, ctx.rows);
}

TEST_F(SqliteObjTest, ErrorsAndTableExistence) {
    storage_test::LogCapture log;
    EXPECT_EQ(-1, db->Exce("select * from missing"));
    EXPECT_TRUE(
        log.contains("exce sql error: 1 no such table: missing, sql : select * from missing", 3));
    EXPECT_EQ(-1, db->Exce(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(db->IsTableExist("t"));
    EXPECT_FALSE(db->IsTableExist("missing"));
    EXPECT_FALSE(db->IsTableExist("t' or '1'='1"));

    // A database that could not be opened: statements fail, no table exists.
    CSqliteObj bad(CData(dir.file("no/such/dir/x.db").c_str()));
    EXPECT_TRUE(log.contains("open db " + dir.file("no/such/dir/x.db") + " error,code = 14 : ", 3));
    EXPECT_FALSE(bad.IsTableExist("t"));
    EXPECT_EQ(-1, bad.Exce("create table x(a)"));
}

TEST_F(SqliteObjTest, SeveralStatementsInOneText) {
    EXPECT_EQ(0, db->Exce("insert into t values (4,'d',null); insert into t values (5,'e',null);"));
    ASSERT_EQ(0, db->Query("select count(*) as n from t"));
    EXPECT_EQ(5, db->GetIntValue(0, "n"));
}

TEST_F(SqliteObjTest, BoundValuesKeepQuotesAndZeroBytes) {
    const CData tricky("it's'); drop table t; --");
    const CData withZero("a\0b", 3);
    ASSERT_EQ(0, db->Exce(CData("insert into t values (10, ?, ?)"), {tricky, withZero}));
    ASSERT_EQ(0, db->Query(CData("select name, note from t where id=?"), {CData("10")}));
    ASSERT_EQ(1, db->GetRecodCount());
    EXPECT_EQ(tricky, db->GetValue(0, "name"));
    const CData note = db->GetValue(0, "note");
    EXPECT_EQ(3, note.length());
    EXPECT_EQ(0, std::memcmp(note.c_str(), "a\0b", 3));
    EXPECT_TRUE(db->IsTableExist("t"));

    // Wrong numbers of values are errors, not silent NULLs.
    EXPECT_EQ(-1, db->Exce(CData("insert into t values (11, ?, ?)"), {CData("x")}));
    EXPECT_EQ(-1, db->Exce(CData("insert into t values (11, ?, ?)"),
                           {CData("x"), CData("y"), CData("z")}));
}

TEST_F(SqliteObjTest, StatementTextWithZeroByteIsRefused) {
    const CData sql("delete from t\0 where id=1", 25);
    EXPECT_EQ(-1, db->Exce(sql));
    ASSERT_EQ(0, db->Query("select * from t"));
    EXPECT_EQ(3, db->GetRecodCount());  // nothing was deleted
}

TEST_F(SqliteObjTest, TransactionsCommitAndRollBack) {
    ASSERT_EQ(0, db->BeginTransaction());
    ASSERT_EQ(0, db->Exce("delete from t"));
    ASSERT_EQ(0, db->RollbackTransaction());
    ASSERT_EQ(0, db->Query("select * from t"));
    EXPECT_EQ(3, db->GetRecodCount());
    ASSERT_EQ(0, db->BeginTransaction());
    ASSERT_EQ(0, db->Exce("delete from t where id=1"));
    ASSERT_EQ(0, db->CommitTransaction());
    EXPECT_EQ("2\n", storage_test::sqliteCli(dir.file("t.db"), "select count(*) from t"));
}

TEST_F(SqliteObjTest, BorrowedHandleIsNotClosed) {
    {
        CSqliteObj borrowed(db->GetSqliteDB());
        EXPECT_EQ(CData(""), borrowed.GetDBName());
        EXPECT_EQ(0, borrowed.Query("select * from t"));
        EXPECT_EQ(3, borrowed.GetRecodCount());
    }
    EXPECT_EQ(0, db->Query("select * from t"));
    EXPECT_EQ(3, db->GetRecodCount());
}

TEST(SqliteObjStatic, DefaultPathIsSettable) {
    const CData before = CSqliteObj::getDefaultConifgDBFile();
    EXPECT_EQ(CData("/data/data.db"), before);
    orlextest::TempDir dir;
    CSqliteObj::setDefaulConfigDBFile(CData(dir.file("d.db").c_str()));
    {
        CSqliteObj db;
        EXPECT_EQ(CData(dir.file("d.db").c_str()), db.GetDBName());
        EXPECT_EQ(0, db.Exce("create table x(a)"));
    }
    EXPECT_TRUE(Poco::File(dir.file("d.db")).exists());
    CSqliteObj::setDefaulConfigDBFile(before);
}

TEST(SqliteObjStatic, SerialAccessRegistersOnceAndSerialises) {
    orlextest::TempDir dir;
    const CData file(dir.file("s.db").c_str());
    EXPECT_EQ(0, CSqliteObj::setSerialAccess(file));
    EXPECT_EQ(-1, CSqliteObj::setSerialAccess(file));
    {
        CSqliteObj db(file);
        ASSERT_EQ(0, db.Exce("create table c(n integer)"));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&file] {
            CSqliteObj db(file);
            for (int i = 0; i < 25; ++i) {
                EXPECT_EQ(0, db.Exce("insert into c values (1)"));
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ("100\n", storage_test::sqliteCli(file.c_str(), "select count(*) from c"));
}

}  // namespace
