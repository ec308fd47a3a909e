// PrintBarTenderLabel against the label server: the Part's calls, its two
// error texts, and printing through a recording lp.

#include <gtest/gtest.h>

#include "CorvalaOfficeFixture.h"
#include "bedrock/CodePage.h"
#include "prodtest/office/PrintBarTenderLabel.h"
#include "testing/Files.h"
#include "testing/PathStub.h"
#include "testing/PdfPages.h"

namespace {

const char kNoServer[] = "创建BarTender.Print服务失败,你可能没有安装BarTender，请检查!";
const char kNoFormat[] = "不能找到格式文件。尝试检查文件名的拼写或尝试其他的格式文件名。";

class PrintBarTenderLabelTest : public corvalatest::CorvalaOfficeTest {
protected:
    void SetUp() override {
        CorvalaOfficeTest::SetUp();
        format = dir.file("单元 label.btw");
        orlextest::writeFile(format, std::string_view("label width=60 height=30\n"
                                                      "text x=2 y=2 size=3 \"UID {uid}\"\n"
                                                      "text x=2 y=7 size=3 \"MAC {mac}\"\n"
                                                      "text x=2 y=12 size=3 \"CMEI {cmei}\"\n"
                                                      "text x=2 y=17 size=3 \"SN {sn}\"\n"));
    }

    orlextest::TempDir dir{"corvala-label"};
    std::string format;
    // Every print of these tests reaches this lp instead of CUPS.
    orlextest::PathStub lp{dir.file("bin"), "lp",
                           orlextest::recordingStub(dir.file("lp.args"), dir.file("lp.pdf"))};
};

TEST_F(PrintBarTenderLabelTest, PrintsTheFieldsOfThePage) {
    const LabelFields fields = {{"uid", "QEL0001"}, {"mac", "AA-BB-CC-00-11-22"},
                                {"cmei", "111122223333444"}, {"sn", "SN-42"}};
    ASSERT_TRUE(PrintBarTenderLabel(format.c_str(), &fields, 1, false)) << GetLabelErrorText();
    const std::string text = orlextest::pdfText(dir.file("lp.pdf"));
    for (const char* expected : {"UID QEL0001", "MAC AA-BB-CC-00-11-22", "CMEI 111122223333444",
                                 "SN SN-42"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    EXPECT_EQ(orlextest::readText(dir.file("lp.args")).substr(0, 5), "-n\n1\n");
    EXPECT_EQ(officetest::CallServerExport("DllCanUnloadNow"), S_OK);  // the server has quit
}

TEST_F(PrintBarTenderLabelTest, WithoutFieldsStillSetsTheCopiesAndPrints) {
    ASSERT_TRUE(PrintBarTenderLabel(format.c_str(), nullptr, 3, false)) << GetLabelErrorText();
    EXPECT_EQ(orlextest::readText(dir.file("lp.args")).substr(0, 5), "-n\n3\n");
    EXPECT_NE(orlextest::pdfText(dir.file("lp.pdf")).find("UID"), std::string::npos);
}

TEST_F(PrintBarTenderLabelTest, AMissingFormatFailsWithThePartsTextAndTheServerQuits) {
    const std::string missing = dir.file("无此 label.btw");
    EXPECT_FALSE(PrintBarTenderLabel(missing.c_str(), nullptr, 1, false));
    EXPECT_EQ(GetLabelErrorText(), ORLEX::toAnsi(kNoFormat) + ORLEX::toAnsi(missing));
    EXPECT_EQ(ORLEX::fromAnsi(GetLabelErrorText()), std::string(kNoFormat) + missing);
    EXPECT_EQ(officetest::CallServerExport("DllCanUnloadNow"), S_OK);

    // A later success leaves the earlier text as it was.
    ASSERT_TRUE(PrintBarTenderLabel(format.c_str(), nullptr, 1, false));
    EXPECT_EQ(ORLEX::fromAnsi(GetLabelErrorText()), std::string(kNoFormat) + missing);

    // A print the queue refuses fails with the same text.
    orlextest::PathStub refusing(dir.file("bin2"), "lp", "echo 'lp: Error - no such queue' >&2\nexit 1\n");
    EXPECT_FALSE(PrintBarTenderLabel(format.c_str(), nullptr, 1, false));
    EXPECT_EQ(ORLEX::fromAnsi(GetLabelErrorText()), std::string(kNoFormat) + format);
}

class LabelServerMissingTest : public corvalatest::CorvalaOfficeTest {
protected:
    LabelServerMissingTest() { m_register = false; }
};

TEST_F(LabelServerMissingTest, SaysSoWhenTheServerIsNotRegistered) {
    EXPECT_FALSE(PrintBarTenderLabel("/tmp/any.btw", nullptr, 1, false));
    EXPECT_EQ(ORLEX::fromAnsi(GetLabelErrorText()), kNoServer);
}

}  // namespace
