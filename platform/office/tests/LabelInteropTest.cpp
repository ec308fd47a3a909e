// Labels drawn with Qt and libzint, judged by poppler (pdftotext, pdftoppm)
// and zbar (zbarimg), and printed through lp: to a recording stub and to a
// private CUPS queue.

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/office/LabelPrintJob.h"
#include "platform/office/LabelRenderer.h"
#include "platform/office/LabelTemplate.h"
#include "testing/CupsQueue.h"
#include "testing/Files.h"
#include "testing/PathStub.h"
#include "testing/PdfPages.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

namespace office {
namespace {

const char kTemplate[] =
    "label width=70 height=45\n"
    "text x=3 y=2 size=3.5 \"UID: {uid}\"\n"
    "text x=3 y=7 size=3 \"CMEI {cmei} 中文\"\n"
    "code128 x=3 y=12 width=64 height=14 text=1 \"{mac}\"\n"
    "qr x=3 y=28 size=16 \"{sn}\"\n"
    "text x=22 y=30 size=3 \"SN {sn}\"\n";

const std::map<std::string, std::string> kValues = {
    {"uid", "QEL0123456789"}, {"mac", "AA-BB-CC-00-11-22"}, {"cmei", "111122223333444"},
    {"sn", "SN-2024-0042"}};

class LabelInteropTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "office_label_interop_test";
        static char* argv[] = {name, nullptr};
        s_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override {
        templatePath = dir.file("unit label.btw");
        orlextest::writeFile(templatePath, std::string_view(kTemplate));
        // A settings file of the test's own, so no user setting names a printer.
        ::setenv("ORLEX_OFFICE_CONFIG", dir.file("office.ini").c_str(), 1);
    }

    void TearDown() override { ::unsetenv("CUPS_SERVER"); }

    static std::unique_ptr<QGuiApplication> s_app;
    orlextest::TempDir dir{"office-label"};
    std::string templatePath;
};

std::unique_ptr<QGuiApplication> LabelInteropTest::s_app;

TEST_F(LabelInteropTest, DrawsTextsAndReadableBarcodes) {
    std::string error;
    const auto label = LabelTemplate::parse(kTemplate, error);
    ASSERT_TRUE(label) << error;
    const std::string pdf = dir.file("label.pdf");
    std::set<std::string> missing;
    std::vector<std::string> skipped;
    ASSERT_TRUE(LabelRenderer::renderPdf(*label, kValues, pdf, missing, skipped, error)) << error;
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(skipped.empty());
    const std::string text = orlextest::pdfText(pdf);
    for (const char* expected : {"UID: QEL0123456789", "CMEI 111122223333444 中文",
                                 "AA-BB-CC-00-11-22", "SN SN-2024-0042"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    const auto info = orlextest::run({"pdfinfo", pdf}).output;
    EXPECT_NE(info.find("198 x 128 pts"), std::string::npos) << info;  // 70 x 45 mm
    // The page stays in the build folder for a look.
    const std::string found = orlextest::pdfBarcodes(pdf, "office-label.png");
    EXPECT_NE(found.find("CODE-128:AA-BB-CC-00-11-22"), std::string::npos) << found;
    EXPECT_NE(found.find("QR-Code:SN-2024-0042"), std::string::npos) << found;
}

TEST_F(LabelInteropTest, SubStringsWithoutValuePrintEmpty) {
    std::string error;
    const auto label = LabelTemplate::parse(kTemplate, error);
    ASSERT_TRUE(label) << error;
    const std::string pdf = dir.file("partial.pdf");
    std::set<std::string> missing;
    std::vector<std::string> skipped;
    ASSERT_TRUE(LabelRenderer::renderPdf(*label, {{"uid", "U1"}}, pdf, missing, skipped, error));
    EXPECT_EQ(missing, (std::set<std::string>{"cmei", "mac", "sn"}));
    EXPECT_EQ(skipped.size(), 2u);  // an empty barcode is left out
    const std::string text = orlextest::pdfText(pdf);
    EXPECT_NE(text.find("UID: U1"), std::string::npos) << text;
    EXPECT_NE(text.find("CMEI 中文"), std::string::npos) << text;
}

TEST_F(LabelInteropTest, HandsTheJobToLpByArgumentVector) {
    // A recording lp first on PATH: it keeps its arguments and the file.
    orlextest::PathStub lp(dir.file("bin"), "lp",
                           orlextest::recordingStub(dir.file("lp.args"), dir.file("lp.pdf")));
    struct Case {
        std::string printer;
        int copies;
        std::string args;
    } cases[] = {
        {"", 1, "-n\n1\n-t\nunit label\n--\n"},
        {"Label Printer;rm -rf x", 3, "-d\nLabel Printer;rm -rf x\n-n\n3\n-t\nunit label\n--\n"},
    };
    for (const auto& c : cases) {
        LabelPrintJob job{templatePath, kValues, c.copies, c.printer};
        std::string error;
        ASSERT_TRUE(job.print(error)) << error;
        const std::string args = orlextest::readText(dir.file("lp.args"));
        EXPECT_EQ(args.substr(0, c.args.size()), c.args) << args;
        EXPECT_EQ(args.substr(args.rfind('/') + 1), "label.pdf\n");
        EXPECT_NE(orlextest::pdfText(dir.file("lp.pdf")).find("QEL0123456789"), std::string::npos);
    }
    // The settings name the queue when neither the call nor the template does.
    orlextest::writeFile(dir.file("office.ini"), std::string_view("[label]\nprinter=FromSettings\n"));
    LabelPrintJob job{templatePath, kValues, 1, ""};
    std::string error;
    ASSERT_TRUE(job.print(error)) << error;
    EXPECT_EQ(orlextest::readText(dir.file("lp.args")).substr(0, 16), "-d\nFromSettings\n");

    const LabelPrintJob refused[] = {{templatePath, kValues, 0, ""},
                                     {templatePath, kValues, 1, "-oraw"},
                                     {dir.file("missing.btw"), kValues, 1, ""}};
    for (const auto& bad : refused) {
        EXPECT_FALSE(bad.print(error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(LabelInteropTest, PrintsToACupsQueue) {
    orlextest::CupsQueue cups("labels");
    if (!cups.ok()) {
        GTEST_SKIP() << "no private CUPS queue here (" << cups.error()
                     << "); the other tests draw the label directly";
    }
    ::setenv("CUPS_SERVER", cups.server().c_str(), 1);
    LabelPrintJob job{templatePath, kValues, 2, "labels"};
    std::string error;
    ASSERT_TRUE(job.print(error)) << error;
    const auto jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(cups.copiesOf(jobs[0]), 2);
    EXPECT_NE(orlextest::pdfText(jobs[0]).find("UID: QEL0123456789"), std::string::npos);
    EXPECT_NE(orlextest::pdfBarcodes(jobs[0], dir.file("job.png")).find("QR-Code:SN-2024-0042"),
              std::string::npos);

    LabelPrintJob missing{templatePath, kValues, 1, "no-such-queue"};
    EXPECT_FALSE(missing.print(error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

}  // namespace
}  // namespace office
