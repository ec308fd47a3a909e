#include "bedrock/CSimpleSqlBuild.h"
#include "bedrock/CSqliteObj.h"
#include "bedrock/SqlText.h"

#include "StorageTestUtil.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

using ORLEX::CSqliteObj;
using namespace ORLEX::Sql;

namespace {

std::string sql(const CSimpleSqlBuild& b) {
    return b.getSql().c_str();
}

TEST(SimpleSqlBuild, StatementTexts) {
    CSimpleSqlBuild sel(SQL_SELECT, "t");
    sel.setCol("a");
    sel.setCol("b");
    sel.setCondition("id", 3, nullptr, "=");
    sel.setOrderBy("a");
    EXPECT_EQ("select a,b from t where id=3 order by a", sql(sel));

    CSimpleSqlBuild ins(SQL_INSERT, "t");
    ins.setValue("a", "x");
    ins.setValue("b", 2);
    EXPECT_EQ("insert into t(a, b) values ('x', 2)", sql(ins));

    CSimpleSqlBuild upd(SQL_UPDATE, "t");
    upd.setValue("a", "x");
    upd.setValue("b", 2);
    upd.setCondition("id", 3, nullptr, "=");
    EXPECT_EQ("update t set a='x', b=2 where id=3", sql(upd));

    CSimpleSqlBuild del(SQL_DELETE, "t");
    del.setCondition("id", 3, nullptr, "=");
    EXPECT_EQ("delete from t where id=3", sql(del));

    CSimpleSqlBuild cfg(SQL_UPDATE, "config");
    cfg.setValue("config_value", "5");
    cfg.setCondition("config_name", "web.port", nullptr, "=");
    EXPECT_EQ("update config set config_value='5' where config_name='web.port'", sql(cfg));

    CSimpleSqlBuild kv(SQL_INSERT, "key_value");
    kv.setValue("key", "k");
    kv.setValue("value", "v");
    EXPECT_EQ("insert into key_value(key, value) values ('k', 'v')", sql(kv));

    CSimpleSqlBuild num(SQL_INSERT, "t");
    num.setValue("d", 2.5);
    num.setValue("u", 7u);
    EXPECT_EQ("insert into t(d, u) values (2.5, 7)", sql(num));
}

TEST(SimpleSqlBuild, JoiningPiecesAndReset) {
    CSimpleSqlBuild b(SQL_SELECT);
    b.setTable("t1");
    b.setTable(CData("t2"));
    b.setCol("a");
    b.setCol("count(*)");
    b.setCondition("a", "x", nullptr, "=");
    b.setCondition("b", 2, " and ", ">=");
    b.setGroupBy("a");
    b.setOrderBy("b desc");
    b.setExtend("limit 10");
    EXPECT_EQ(
        "select a,count(*) from t1,t2 where a='x' and b>=2 group by a order by b desc limit 10",
        sql(b));
    b.reset();
    EXPECT_EQ("select  from ", sql(b));

    CSimpleSqlBuild upd(SQL_UPDATE, "t");
    upd.setValue("a", 1);
    upd.setOrderBy("a");  // not used by an update
    EXPECT_EQ("update t set a=1", sql(upd));
    upd.reset(SQL_DELETE);
    upd.setTable("t");
    upd.setValue("a", 1);  // nothing for a delete
    EXPECT_EQ("delete from t", sql(upd));
}

TEST(SimpleSqlBuild, QuotesAndBoundForm) {
    CSimpleSqlBuild b(SQL_UPDATE, "people");
    b.setValue("name", "O'Brien");
    b.setCondition("id", "7' or '1'='1", nullptr, "=");
    EXPECT_EQ("update people set name='O''Brien' where id='7'' or ''1''=''1'", sql(b));
    std::vector<CData> params;
    EXPECT_EQ(CData("update people set name=? where id=?"), b.getBoundSql(params));
    ASSERT_EQ(2u, params.size());
    EXPECT_EQ(CData("O'Brien"), params[0]);
    EXPECT_EQ(CData("7' or '1'='1"), params[1]);

    CSimpleSqlBuild ins(SQL_INSERT, "t");
    ins.setValue("a", CData("x\0y", 3));
    params.clear();
    ins.getBoundSql(params);
    ASSERT_EQ(1u, params.size());
    EXPECT_EQ(3, params[0].length());
}

TEST(SimpleSqlBuild, RefusesUnsafeNamesOperatorsAndJoins) {
    struct Case {
        const char* name;
        void (*fill)(CSimpleSqlBuild&);
    };
    const Case cases[] = {
        {"table with blank", [](CSimpleSqlBuild& b) { b.setTable("t; drop table x"); }},
        {"table starting with digit", [](CSimpleSqlBuild& b) { b.setTable("1t"); }},
        {"null table", [](CSimpleSqlBuild& b) { b.setTable(static_cast<const char*>(nullptr)); }},
        {"column expression", [](CSimpleSqlBuild& b) { b.setCol("a from t; --"); }},
        {"column with zero byte", [](CSimpleSqlBuild& b) { b.setCol(CData("a\0b", 3)); }},
        {"value name", [](CSimpleSqlBuild& b) { b.setValue("a=1,b", "x"); }},
        {"condition name", [](CSimpleSqlBuild& b) { b.setCondition("1=1 or a", 1, nullptr, "="); }},
        {"operator", [](CSimpleSqlBuild& b) { b.setCondition("a", 1, nullptr, "=1 or 1="); }},
        {"null operator", [](CSimpleSqlBuild& b) { b.setCondition("a", 1, nullptr, nullptr); }},
        {"join", [](CSimpleSqlBuild& b) { b.setCondition("a", 1, " union select ", "="); }},
        {"order by", [](CSimpleSqlBuild& b) { b.setOrderBy("a; drop table t"); }},
    };
    for (const Case& c : cases) {
        CSimpleSqlBuild b(SQL_UPDATE, "t");
        b.setValue("v", 1);
        c.fill(b);
        EXPECT_FALSE(b.isValid()) << c.name;
        EXPECT_EQ("", sql(b)) << c.name;
        std::vector<CData> params;
        EXPECT_TRUE(b.getBoundSql(params).empty()) << c.name;
    }
    CSimpleSqlBuild ins(SQL_INSERT, "t");
    ins.setValue("a", 1);
    ins.setCondition("a", 1, nullptr, "=");
    EXPECT_EQ("", sql(ins)) << "an insert has no conditions";
}

TEST(SqlText, Helpers) {
    EXPECT_TRUE(isIdentifier("config_name"));
    EXPECT_TRUE(isIdentifier("_x9"));
    EXPECT_FALSE(isIdentifier(""));
    EXPECT_FALSE(isIdentifier("a-b"));
    EXPECT_FALSE(isIdentifier(CData("ab\0", 3)));
    EXPECT_EQ(CData("'O''Brien'"), quote(CData("O'Brien")));
    EXPECT_EQ(CData("''''''"), quote(CData("''")));
    EXPECT_EQ(5, quote(CData("a\0b", 3)).length());
    EXPECT_TRUE(isNumberText(CData("-12")));
    EXPECT_TRUE(isNumberText(CData("3.5")));
    EXPECT_FALSE(isNumberText(CData("3 or 1=1")));
    EXPECT_FALSE(isNumberText(CData("")));
    EXPECT_TRUE(isSelectList(CData("*, t.a, max(b) as m, t.*")));
    EXPECT_FALSE(isSelectList(CData("a,")));
}

TEST(SqliteObjBuilders, WholeStatements) {
    std::map<CData, CData> cond{{CData("id"), CData("3")}};
    EXPECT_EQ(CData("SELECT * FROM t;"), CSqliteObj::BuildSelectAllSql(CData("t")));
    EXPECT_EQ(CData("SELECT * FROM t WHERE id=3;"),
              CSqliteObj::BuildSelectAllColumSql(cond, CData("t")));
    EXPECT_EQ(CData("SELECT * FROM t;"), CSqliteObj::BuildSelectAllColumSql({}, CData("t")));
    EXPECT_EQ(CData("SELECT * FROM t WHERE id='3 or 1=1';"),
              CSqliteObj::BuildSelectAllColumSql({{CData("id"), CData("3 or 1=1")}}, CData("t")));
    EXPECT_EQ(CData("INSERT INTO t (a,b) VALUES('1','x');"),
              CSqliteObj::BuildInsertSql({{CData("a"), CData("1")}, {CData("b"), CData("x")}},
                                         CData("t")));
    EXPECT_EQ(CData("SELECT a,b FROM t WHERE id='3';"),
              CSqliteObj::BuildSelectSql({CData("a"), CData("b")}, cond, CData("t")));
    EXPECT_EQ(CData("UPDATE t SET a='it''s' WHERE id='3';"),
              CSqliteObj::BuildUpdateSql({{CData("a"), CData("it's")}}, cond, CData("t")));
    EXPECT_EQ(CData("DELETE FROM t WHERE id='3';"), CSqliteObj::BuildDeleteSql(cond, CData("t")));
    EXPECT_EQ(CData("-5"), CSqliteObj::ConvertIntToStr(-5));

    EXPECT_TRUE(CSqliteObj::BuildSelectAllSql(CData("t; drop table x")).empty());
    EXPECT_TRUE(
        CSqliteObj::BuildInsertSql({{CData("a) values(1);--"), CData("1")}}, CData("t")).empty());
    EXPECT_TRUE(CSqliteObj::BuildSelectSql({CData("a,b")}, {}, CData("t")).empty());
}

TEST(SqliteObjBuilders, DeleteWithoutConditionsNeverDeletesEverything) {
    orlextest::TempDir dir;
    CSqliteObj db(CData(dir.file("b.db").c_str()));
    ASSERT_EQ(0, db.Exce("create table t(a); insert into t values (1),(2);"));
    EXPECT_EQ(-1, db.Exce(CSqliteObj::BuildDeleteSql({}, CData("t"))));
    EXPECT_EQ(-1, db.Exce(CSqliteObj::BuildUpdateSql({{CData("a"), CData("9")}}, {}, CData("t"))));
    EXPECT_EQ("1\n2\n", storage_test::sqliteCli(dir.file("b.db"), "select a from t order by a"));
}

}  // namespace
