// Dialog translation and the edit limiters on real platform/mfc edits.

#include <gtest/gtest.h>

#include <string>

#include "browserctl/core/CLangIni.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/core/EngineUtils.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CUiDriver.h"

namespace {

// Ends the Qt application after the last test of the program.
class UiEnvironment : public ::testing::Environment {
public:
    void TearDown() override { mfc::CUiDriver::ShutdownApplication(); }
};
::testing::Environment* const g_uiEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

constexpr UINT kTestDialog = 9001;
constexpr int kStatic = 9101;
constexpr int kPlain = 9102;
constexpr int kBoundEdit = 9103;
constexpr int kLooseEdit = 9104;
constexpr int kCheck = 9105;
constexpr int kLimitEdit = 9106;
constexpr int kTypedEdit = 9107;

// The test page: one edit bound to a CEdit object, and a typed edit whose
// EN_CHANGE keeps it at three characters.
class CTestPage : public CDialog {
public:
    CEdit m_bound;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kBoundEdit, m_bound); }
    void OnTypedChange() { LimitEditCharCount(*GetDlgItem(kTypedEdit), 3); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestPage, CDialog)
ON_EN_CHANGE(kTypedEdit, &CTestPage::OnTypedChange)
END_MESSAGE_MAP()

class CoreUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        mfc::CUiDriver::EnsureApplication();
        ASSERT_TRUE(m_driver.OpenModeless(m_page, kTestDialog));
    }
    void TearDown() override {
        m_page.DestroyWindow();
        CLangIni::Instance()->SetFile("");
        for (const auto& f : m_driver.Failures()) {
            ADD_FAILURE() << f;
        }
    }
    std::string Text(int id) { return mfc::CUiDriver::Text(m_page, id).str(); }
    CWnd& Item(int id) { return *mfc::CUiDriver::Item(m_page, id); }

    mfc::CUiDriver m_driver;
    CTestPage m_page;
};

TEST_F(CoreUiTest, TranslateDialogLeavesBoundEditsAlone) {
    std::string folder;
    ASSERT_EQ(GetModuleFolder(folder), 1);
    CLangIni::Instance()->SetFile(folder + "eng.ini");
    CLangIni::Instance()->TranslateDialog(&m_page);
    CString caption;
    m_page.GetWindowText(caption);
    EXPECT_EQ(caption.str(), "Device configuration");
    EXPECT_EQ(Text(kStatic), "Channel");
    EXPECT_EQ(Text(kPlain), "Plain text 1");  // no key: the text stays
    EXPECT_EQ(Text(kBoundEdit), "strMima");   // bound to a CEdit: the user's text
    EXPECT_EQ(Text(kLooseEdit), "User");      // a control without an edit object
    EXPECT_EQ(Text(kCheck), "All");
    EXPECT_EQ(Text(IDOK), "Save");
    EXPECT_EQ(Text(IDCANCEL), "Cancel");
    m_driver.PumpUntilIdle();
    EXPECT_TRUE(
        mfc::CUiDriver::Screenshot(m_page, KQ410_SCREENSHOT_DIR "/kq410_translated_en.png"));

    CLangIni::Instance()->SetFile(folder + "chs.ini");
    CLangIni::Instance()->TranslateDialog(&m_page);  // English texts are no keys
    EXPECT_EQ(Text(kStatic), "Channel");
}

TEST_F(CoreUiTest, LimitersRewriteAndPutTheCaretAtTheEnd) {
    using Limiter = void (*)(CWnd&, int);
    struct Case {
        const char* name;
        Limiter limiter;
        int limit;
        std::string text;
        std::string result;
    } cases[] = {
        {"trim: one too many", &TrimEditText, 3, "abcd", "abc"},
        {"trim: within", &TrimEditText, 3, "abc", "abc"},
        {"char count: pasted", &LimitEditCharCount, 3, "abcde", "abcd"},
        {"char count: Chinese", &LimitEditCharCount, 1, "中文", "中"},
        {"UTF-8: two Chinese in 3 bytes", &LimitEditUtf8Length, 3, "中文", "中"},
        {"UTF-8: far too long", &LimitEditUtf8Length, 2, "中文", ""},
        {"UTF-8: within", &LimitEditUtf8Length, 6, "中文", "中文"},
        {"ANSI: terminator counts", &LimitEditAnsiLength, 4, "abcd", "abc"},
        {"ANSI: fits", &LimitEditAnsiLength, 4, "abc", "abc"},
        {"ANSI: GBK bytes", &LimitEditAnsiLength, 4, "中文", "中"},
        {"ANSI: empty", &LimitEditAnsiLength, 0, "", ""},
    };
    for (const auto& c : cases) {
        CWnd& edit = Item(kLimitEdit);
        edit.SetWindowText(c.text.c_str());
        c.limiter(edit, c.limit);
        EXPECT_EQ(Text(kLimitEdit), c.result) << c.name;
        if (c.result != c.text) {
            int start = -1;
            int end = -1;
            static_cast<CEdit&>(edit).GetSel(start, end);
            const int length = CString(c.result).GetLength();
            EXPECT_EQ(start, length) << c.name;
            EXPECT_EQ(end, length) << c.name;
        }
    }
}

TEST_F(CoreUiTest, ClampEditValueRows) {
    struct Case {
        int minimum;
        int maximum;
        const char* text;
        const char* result;
    } cases[] = {
        {0, 600, "0600", "600"},  {0, 600, "", "0"},       {0, 600, "700", "600"},
        {0, 600, "-3", "0"},      {0, 600, "5", "5"},      {10, 20, "", "10"},
        {0, 600, "0", "0"},       {0, 600, "00", "0"},     {0, 600, " 42", " 42"},
        {0, 600, "12ab", "12ab"}, {0, 600, "abc", "abc"},  {0, 600, "99999999999", "600"},
        {-50, 50, "-0", "-0"},    {-50, 50, "-99", "-50"}, {1, 9, "0", "1"},
    };
    for (const auto& c : cases) {
        CWnd& edit = Item(kLimitEdit);
        edit.SetWindowText(c.text);
        ClampEditValue(edit, c.minimum, c.maximum);
        EXPECT_EQ(Text(kLimitEdit), c.result) << c.text << " in " << c.minimum << ".." << c.maximum;
    }
}

TEST_F(CoreUiTest, EachKeystrokeTooManyIsUndone) {
    ASSERT_TRUE(m_driver.Type(m_page, kTypedEdit, "abcdef"));
    EXPECT_EQ(Text(kTypedEdit), "abc");
}

}  // namespace
