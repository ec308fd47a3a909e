// The configuration page's helpers as tables: check-state colours and
// brushes, colour rules, silent commands, the ini reader, the PTZ command
// table, and the English texts the page reads.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "prodtest/CControlColourRules.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CSilentCommands.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CheckStateBrushes.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

using namespace QCHELPER;

TEST(CheckStateColours, TableAndBrushes) {
    struct Case {
        int state;
        COLORREF colour;
        bool brush;
    };
    const Case cases[] = {
        {0, RGB(210, 210, 210), false}, {1, RGB(210, 210, 210), false},
        {2, RGB(255, 255, 128), true},  {3, RGB(0, 255, 0), true},
        {4, RGB(255, 0, 0), true},      {5, RGB(160, 82, 45), true},
        {6, RGB(210, 210, 210), false}, {-1, RGB(210, 210, 210), false},
    };
    std::set<HBRUSH> brushes;
    for (const Case& c : cases) {
        EXPECT_EQ(CheckStateColour(c.state), c.colour) << c.state;
        HBRUSH b = CheckStateBrushes::Get(c.state);
        EXPECT_EQ(b != nullptr, c.brush) << c.state;
        if (b) {
            EXPECT_EQ(CheckStateBrushes::Get(c.state), b) << "made once: " << c.state;
            brushes.insert(b);
        }
    }
    EXPECT_EQ(brushes.size(), 4u);
    // Without a brush the dialog's default brush stays.
    HBRUSH def = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(0x51));
    EXPECT_EQ(ColourByCheckState(nullptr, INIT, def), def);
    EXPECT_EQ(ColourByCheckState(nullptr, FAIL, def), CheckStateBrushes::Get(FAIL));
}

TEST(ControlColourRules, LaterRulesWinWhileTheirConditionHolds) {
    CControlColourRules rules;
    bool checkActive = true;
    bool mesOn = false;
    // As the page's parts add them: the check's verdicts, then the MES states.
    rules.Add({1049, 1010}, [&] { return checkActive; }, [](int id) { return id == 1049 ? 3 : 4; });
    rules.Add({1010, 1058}, [&] { return mesOn; }, [](int id) { return id == 1058 ? 4 : 0; });
    rules.Add({1191}, {}, [](int) { return 2; });
    struct Case {
        bool check;
        bool mes;
        int id;
        int state;
    };
    const Case cases[] = {
        {true, false, 1049, 3}, {true, false, 1010, 4}, {true, false, 1058, 0},
        {true, true, 1010, 0},  // the MES rule comes later and says "no colour"
        {true, true, 1058, 4},  {false, false, 1049, 0}, {false, true, 1191, 2},
        {true, true, 4242, 0},
    };
    for (const Case& c : cases) {
        checkActive = c.check;
        mesOn = c.mes;
        EXPECT_EQ(rules.StateOf(c.id), c.state) << c.id << " " << c.check << c.mes;
    }
}

TEST(SilentCommands, OneBoxOfTheMarkedHandlerOnlyAndNested) {
    CSilentCommands commands;
    EXPECT_TRUE(commands.ConsumeConfirmation());  // outside any handler
    EXPECT_TRUE(CSilentCommands::IsMarked(CSilentCommands::Mark()));
    EXPECT_FALSE(CSilentCommands::IsMarked(0));
    {
        CSilentCommands::Scope handPressed(commands, 0);
        EXPECT_TRUE(commands.ConsumeConfirmation());
        {
            // A silent command sent from inside the hand-started one.
            CSilentCommands::Scope marked(commands, CSilentCommands::Mark());
            EXPECT_FALSE(commands.ConsumeConfirmation());
            EXPECT_TRUE(commands.ConsumeConfirmation());
        }
        EXPECT_TRUE(commands.ConsumeConfirmation());
    }
    {
        // A marked handler that asks nothing: its mark ends with it.
        CSilentCommands::Scope marked(commands, CSilentCommands::Mark());
    }
    CSilentCommands::Scope next(commands, 0);
    EXPECT_TRUE(commands.ConsumeConfirmation());
}

TEST(PageIni, ReadIniIntFallsBackUnlessAboveZero) {
    orlextest::TempDir tmp("corvala-page-ini");
    std::string file = tmp.file("corvala.ini");
    orlextest::writeFile(file,
                         "[autoCheck]\nsingleCheck=1\nzero=0\nnegative=-3\nword=abc\n"
                         "leading=12abc\nempty=\n");
    struct Case {
        const char* key;
        const char* def;
        int value;
    };
    const Case cases[] = {
        {"singleCheck", "0", 1}, {"zero", "5", 5},    {"negative", "7", 7},
        {"word", "2", 2},        {"leading", "0", 12}, {"empty", "4", 4},
        {"missing", "9", 9},     {"missing", "x", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDlgConfiguration::ReadIniInt("autoCheck", c.key, c.def, file), c.value) << c.key;
    }
}

TEST(PageTexts, EnglishFileHasEveryFurtherTextThePageReads) {
    std::string file = std::string(ORLEX_SOURCE_DIR) + "/prodtest/CorvalaLang_en.ini";
    for (const char* k : {"szVerify", "szGet", "szSet", "szVersion", "szTip"}) {
        EXPECT_NE(ReadIniText("string", k, file), "") << k;
    }
    for (const char* k : {"caption", "txtAutoVerify", "boxIrcutAuto", "boxIrcutOpen",
                          "boxIrcutClose", "boxHardInfraredLight", "boxDoubleLight",
                          "boxSoftInfraredLight", "boxWarmLight", "boxFullColor",
                          "msgTempCalibrateSuccess", "msgTempCalibrateFailed"}) {
        EXPECT_NE(ReadIniText("configuration", k, file), "") << k;
    }
}

}  // namespace
