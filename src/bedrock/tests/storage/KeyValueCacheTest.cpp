#include "bedrock/CKeyValueCache.h"
#include "bedrock/CSqliteObj.h"

#include "StorageTestUtil.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

using ORLEX::CKeyValueCache;
using ORLEX::CSqliteObj;

namespace {

// Points the default database at a fresh file for the test.
class KeyValueCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CSqliteObj::getDefaultConifgDBFile();
        db = dir.file("kv.db");
        CSqliteObj::setDefaulConfigDBFile(CData(db.c_str()));
        cache.initFromDB();  // creates the table
    }
    void TearDown() override { CSqliteObj::setDefaulConfigDBFile(saved); }
    std::string cli(const std::string& sql) { return storage_test::sqliteCli(db, sql); }

    orlextest::TempDir dir;
    CData saved;
    std::string db;
    CKeyValueCache cache;
};

TEST_F(KeyValueCacheTest, WriteThroughInsertsThenUpdates) {
    EXPECT_EQ("key_value\n", cli("select name from sqlite_master where type='table'"));
    EXPECT_EQ(0, cache.setValue("k", "v1", true));
    EXPECT_EQ("k|v1\n", cli("select key, value from key_value"));
    EXPECT_EQ(0, cache.setValue(CData("k"), CData("v2"), true));
    EXPECT_EQ("k|v2\n", cli("select key, value from key_value"));
    EXPECT_EQ(CData("v2"), cache.getValue("k"));
    EXPECT_EQ(1, cache.size());
}

TEST_F(KeyValueCacheTest, MemoryOnlyValueIsReplacedByStoredOne) {
    ASSERT_EQ(0, cache.setValue("a", "stored", true));
    ASSERT_EQ(0, cache.setValue("a", "memory", false));
    ASSERT_EQ(0, cache.setValue("b", "only-memory", false));
    EXPECT_EQ("a|stored\n", cli("select key, value from key_value"));
    cache.initFromDB();
    EXPECT_EQ(CData("stored"), cache.getValue("a"));
    EXPECT_EQ(CData("only-memory"), cache.getValue("b"));
    std::vector<CData> names;
    cache.names(names);
    EXPECT_EQ((std::vector<CData>{CData("a"), CData("b")}), names);
}

TEST_F(KeyValueCacheTest, QuotesAndStrangeKeysRoundTrip) {
    const char* const keys[] = {"it's", "'; drop table key_value; --", "x'y'z", "中文"};
    for (const char* k : keys) {
        ASSERT_EQ(0, cache.setValue(k, k, true)) << k;
    }
    EXPECT_EQ("4\n", cli("select count(*) from key_value"));
    EXPECT_EQ("x'y'z\n", cli("select value from key_value where key='x''y''z'"));
    CKeyValueCache fresh;
    fresh.initFromDB();
    for (const char* k : keys) {
        EXPECT_EQ(CData(k), fresh.getValue(k)) << k;
    }
}

TEST_F(KeyValueCacheTest, AbsentKeysAndFailures) {
    EXPECT_EQ(CData(""), cache.getValue("nope"));
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(-1, cache.setValue(nullptr, "v", false));
    ASSERT_EQ(0, cache.setValue("k", "v", false));
    // A database without the table: the write fails and memory is unchanged.
    CSqliteObj::setDefaulConfigDBFile(CData(dir.file("other.db").c_str()));
    EXPECT_EQ(-1, cache.setValue("k", "new", true));
    EXPECT_EQ(CData("v"), cache.getValue("k"));
}

TEST_F(KeyValueCacheTest, DefaultCacheIsShared) {
    EXPECT_EQ(&CKeyValueCache::getDefaultCache(), &CKeyValueCache::getDefaultCache());
}

}  // namespace
