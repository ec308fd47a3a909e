// msgText answers what CFormatMessage::format answers for every code, so
// that status reports and JSON-RPC error replies show the same texts.

#include "bedrock/CFormatMessage.h"
#include "bedrock/OSQueries.h"

#include "testing/Files.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

class MsgTextTable : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = dir.file("messages.txt");
        ASSERT_TRUE(orlextest::writeFile(path,
                                         "20105=no command text\n-5=negative code\n"
                                         "0=zero code\n2=not used for system codes\n"));
        ASSERT_EQ(0, ORLEX::CFormatMessage::loadMsgResource(path.c_str()));
    }
    void TearDown() override { ORLEX::CFormatMessage::clear(); }

    orlextest::TempDir dir{"msgtext"};
};

TEST_F(MsgTextTable, FollowsTheFormatRulesForEveryRange) {
    const struct {
        const char* name;
        int code;
        const char* text;
    } cases[] = {
        {"system code", ENOENT, "No such file or directory"},
        {"unknown system code", 19999, ""},
        {"table code", 20105, "no command text"},
        {"table miss", 20106, "???"},
        {"negative code", -5, "negative code"},
        {"zero", 0, "zero code"},
        {"negative miss", -32000, "???"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, ORLEX_OS::msgText(c.code)) << c.name;
        EXPECT_EQ(ORLEX::CFormatMessage::format(c.code), ORLEX_OS::msgText(c.code)) << c.name;
    }
}

}  // namespace
