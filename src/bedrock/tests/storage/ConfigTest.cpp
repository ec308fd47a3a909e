#include "bedrock/CConfigApplication.h"
#include "bedrock/CSqliteObj.h"
#include "bedrock/Config.h"

#include "StorageTestUtil.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

using ORLEX::CConfigApplication;
using ORLEX::CSqliteObj;
namespace Config = ORLEX::Config;

namespace {

TEST(ConfigWithoutApplication, ReadsGiveDefaultsAndSaveFails) {
    EXPECT_EQ(4, Config::getInt("tcp.threadcount", 4));
    EXPECT_EQ("x", Config::getString("web.root", "x"));
    EXPECT_TRUE(Config::getBool("a.b", true));
    EXPECT_EQ(7u, Config::getUint("a.b", 7u));
    EXPECT_DOUBLE_EQ(1.5, Config::getDouble("a.b", 1.5));
    storage_test::LogCapture log;
    EXPECT_FALSE(Config::SaveParam("web.port", "81"));
    EXPECT_TRUE(log.contains("SaveParam error: Null pointer", 3));
    EXPECT_EQ("a%b", Config::formatString("a%b"));
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CSqliteObj::getDefaultConifgDBFile();
        db = dir.file("cfg.db");
        CSqliteObj::setDefaulConfigDBFile(CData(db.c_str()));
        CSqliteObj obj;
        ASSERT_EQ(0, obj.Exce("create table config (config_name text, config_value text)"));
        orlextest::writeFile(dir.file("host.properties"),
                             "web.port = 80\ntcp.threadcount = many\nflag = true\n");
        app = std::make_unique<CConfigApplication>(dir.file("host.properties"));
    }
    void TearDown() override {
        app.reset();
        CSqliteObj::setDefaulConfigDBFile(saved);
    }
    std::string table() {
        return storage_test::sqliteCli(
            db, "select config_name, config_value from config order by rowid");
    }

    orlextest::TempDir dir;
    CData saved;
    std::string db;
    std::unique_ptr<CConfigApplication> app;
};

TEST_F(ConfigTest, TypedReadsFromTheHostFile) {
    EXPECT_EQ(80, Config::getInt("web.port", 1));
    EXPECT_EQ(4, Config::getInt("tcp.threadcount", 4)) << "not a number";
    EXPECT_TRUE(Config::getBool("flag", false));
    EXPECT_EQ("dflt", Config::getString("missing.key", "dflt"));
    EXPECT_EQ("80/x", Config::formatString("%web.port%/x"));
    EXPECT_EQ("a%b", Config::formatString("a%b"));
    EXPECT_EQ("/", Config::formatString("%missing%/"));
    EXPECT_FALSE(Config::getString("application.dir", "").empty());
}

TEST_F(ConfigTest, IniFilesLoadToo) {
    orlextest::writeFile(dir.file("more.ini"), "[rtsp]\nport=8554\n");
    EXPECT_EQ(0, app->load(dir.file("more.ini")));
    EXPECT_EQ(8554, Config::getInt("rtsp.port", 554));
    EXPECT_EQ(-1, app->load(dir.file("missing.ini")));
}

TEST_F(ConfigTest, SaveParamPersistsNewAndKnownKeys) {
    // Known to the running configuration, absent from the table: inserted.
    EXPECT_TRUE(Config::SaveParam("web.port", 8080));
    EXPECT_EQ("web.port|8080\n", table());
    EXPECT_EQ(8080, Config::getInt("web.port", 0));
    // Now present: updated in place, no second row.
    EXPECT_TRUE(Config::SaveParam("web.port", "9090"));
    EXPECT_EQ("web.port|9090\n", table());
    // A new key.
    EXPECT_TRUE(Config::SaveParam("new.key", "it's"));
    EXPECT_EQ("it's", Config::getString("new.key", ""));
    EXPECT_EQ("web.port|9090\nnew.key|it's\n", table());
    // Typed forms.
    EXPECT_TRUE(Config::SaveParam("b", true));
    EXPECT_TRUE(Config::SaveParam("d", 2.5));
    EXPECT_TRUE(Config::SaveParam("u", 7u));
    EXPECT_EQ("true\n",
              storage_test::sqliteCli(db, "select config_value from config where config_name='b'"));
    EXPECT_EQ("2.5\n",
              storage_test::sqliteCli(db, "select config_value from config where config_name='d'"));
    EXPECT_EQ("7\n",
              storage_test::sqliteCli(db, "select config_value from config where config_name='u'"));
}

TEST_F(ConfigTest, SaveParamOfTheSameValueWritesNothing) {
    EXPECT_TRUE(Config::SaveParam("web.port", "80"));
    EXPECT_EQ("", table());
    EXPECT_FALSE(Config::SaveParam(nullptr, "1"));
    EXPECT_FALSE(Config::SaveParam("k", static_cast<const char*>(nullptr)));
}

TEST_F(ConfigTest, FailingStatementLeavesTheRunningValue) {
    CSqliteObj obj;
    ASSERT_EQ(0, obj.Exce("drop table config"));
    EXPECT_FALSE(Config::SaveParam("web.port", "81"));
    EXPECT_EQ(80, Config::getInt("web.port", 0));
}

}  // namespace
