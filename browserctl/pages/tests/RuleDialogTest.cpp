// The temperature alarm rule dialog headless against the memory device's
// control: what it shows of a rule, what OK stores (and leaves), the empty
// name, the range checks that keep it open, and Cancel.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgPopIRTmp.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using pagestest::FakePageControl;
using Rule = std::vector<uint8_t>;

constexpr int kEnable = 1365, kName = 1361, kType = 1364, kThreshold = 1362, kTolerance = 1363;

double DoubleAt(const Rule& r, size_t at) {
    const uint64_t bits = ORLEX::Bytes::loadLE64(r.data() + at);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void PutDouble(Rule& r, size_t at, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    ORLEX::Bytes::storeLE64(r.data() + at, bits);
}

// A rule over a pattern (so that untouched bytes show in a diff): enabled,
// the given type and name, 36.5 degrees, tolerance 0.5.
Rule MakeRule(uint8_t type, const std::string& name) {
    Rule r = pagestest::Pattern(9, CDlgPopIRTmp::kRuleSize);
    r[CDlgPopIRTmp::kEnable] = 1;
    r[CDlgPopIRTmp::kType] = type;
    std::fill(r.begin() + 4, r.begin() + 72, 0);
    std::copy(name.begin(), name.end(), r.begin() + 4);
    PutDouble(r, CDlgPopIRTmp::kThreshold, 36.5);
    PutDouble(r, CDlgPopIRTmp::kTolerance, 0.5);
    return r;
}

class RuleDialogTest : public pagestest::PagesUiTest {
protected:
    // Runs the dialog on rule; script acts in it. The rule as the dialog left it.
    Rule Run(const Rule& rule, INT_PTR expected, const std::function<void(CDialog&)>& script) {
        CDlgPopIRTmp dlg;
        dlg.m_control = &control;
        std::memcpy(dlg.m_rule, rule.data(), rule.size());
        EXPECT_EQ(driver.RunModal(dlg, script), expected);
        return Rule(dlg.m_rule, dlg.m_rule + CDlgPopIRTmp::kRuleSize);
    }
    void SetText(CDialog& d, int id, const char* text) {
        mfc::CUiDriver::Item(d, id)->SetWindowText(text);
    }

    FakePageControl control;
};

TEST_F(RuleDialogTest, ShowsTheRule) {
    const Rule rule = MakeRule(1, "Kiln");
    Run(rule, IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, kEnable), BST_CHECKED);
        EXPECT_EQ(Text(d, kName), "Kiln");
        EXPECT_EQ(d.SendDlgItemMessage(kType, CB_GETCURSEL), 1);  // low temperature
        EXPECT_EQ(Text(d, kType), "str_CfgIRTmp_LowTemp");
        EXPECT_EQ(Text(d, kThreshold), "36.5");
        EXPECT_EQ(Text(d, kTolerance), "0.5");
        EXPECT_EQ(Text(d, 1359), "T685");
        Screenshot(d, "ir_rule_dialog");
        EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
}

TEST_F(RuleDialogTest, OkStoresTheEditedFieldsOnly) {
    const Rule rule = MakeRule(0, std::string(32, 'L'));
    const Rule out = Run(rule, IDOK, [&](CDialog& d) {
        SetText(d, kName, "Oven");
        EXPECT_TRUE(driver.Check(d, kEnable, BST_UNCHECKED));
        EXPECT_TRUE(driver.SelectCombo(d, kType, 1));
        SetText(d, kThreshold, "-12.25");
        SetText(d, kTolerance, "0.001");
        EXPECT_TRUE(driver.Click(d, IDOK));
    });
    Rule expected = rule;
    expected[0] = 0;
    expected[3] = 1;
    std::fill(expected.begin() + 4, expected.begin() + 72, 0);  // no trace of the long name
    std::memcpy(expected.data() + 4, "Oven", 4);
    PutDouble(expected, 72, -12.25);
    PutDouble(expected, 80, 0.001);
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(RuleDialogTest, ChecksKeepTheDialogOpen) {
    struct Row {
        const char* name;
        int control;
        std::string text;
        std::string box;  // the box shown
    };
    const Row rows[] = {
        {"threshold 350", kThreshold, "350", "请输入一个介于 -40 和 300 之间的数字。"},
        {"threshold -41", kThreshold, "-41", "请输入一个介于 -40 和 300 之间的数字。"},
        {"tolerance 0", kTolerance, "0", "请输入一个介于 0.001 和 10 之间的数字。"},
        {"tolerance 10.5", kTolerance, "10.5", "请输入一个介于 0.001 和 10 之间的数字。"},
        {"33 characters", kName, std::string(33, 'n'), "请输入不超过 32 个字符。"},
        {"empty name", kName, "", "errMsgNameEmpy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        driver.Prompter().Clear();
        const Rule rule = MakeRule(0, "Kiln");
        const Rule out = Run(rule, IDCANCEL, [&](CDialog& d) {
            SetText(d, row.control, row.text.c_str());
            EXPECT_TRUE(driver.Click(d, IDOK));
            EXPECT_TRUE(d.IsWindowVisible());  // still open
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        EXPECT_EQ(out, rule);
        const std::vector<std::string> boxes = Prompts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(row.box), std::string::npos) << boxes[0];
    }
}

// A name in the system code page: Chinese names go to the device as GBK and back.
TEST_F(RuleDialogTest, NamesAreInTheSystemCodePage) {
    const Rule rule = MakeRule(0, "\xC2\xAF");  // 炉 in GBK
    const Rule out = Run(rule, IDOK, [&](CDialog& d) {
        EXPECT_EQ(Text(d, kName), "炉");
        SetText(d, kName, "窑炉一");
        EXPECT_TRUE(driver.Click(d, IDOK));
    });
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 4)),
              "\xD2\xA4\xC2\xAF\xD2\xBB");
    EXPECT_DOUBLE_EQ(DoubleAt(out, 72), 36.5);
}

// The engine's Chinese texts.
TEST_F(RuleDialogTest, ChineseScreenshot) {
    pagestest::DevsimDevice device("channels=1 profile=recorder", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    CDlgPopIRTmp dlg;
    dlg.m_control = &device.Control();
    const Rule rule = MakeRule(0, "\xC2\xAF");
    std::memcpy(dlg.m_rule, rule.data(), rule.size());
    EXPECT_EQ(driver.RunModal(dlg,
                              [&](CDialog& d) {
                                  CString caption;
                                  d.GetWindowText(caption);
                                  EXPECT_STREQ(caption, "报警规则");
                                  Screenshot(d, "ir_rule_dialog_chs");
                                  EXPECT_TRUE(driver.Click(d, IDCANCEL));
                              }),
              IDCANCEL);
}

}  // namespace
