// The channel combination dialog headless: the start states, the click rule,
// the all-channels mode, single picture, OK and Cancel.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/decoder/CDlgDecoderSTCComCfg.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using namespace pages::decoder;
using Dlg = CDlgDecoderSTCComCfg;

class CombinationDialogTest : public pagestest::PagesUiTest {
protected:
    // A dialog over one rule for code.
    void Prepare(Dlg& dlg, int code, int panes, int channels, const SplitRule& rule) {
        ORLEX::Bytes::storeLE32(dlg.m_ability, 0xFFFFFFFFu);
        ORLEX::Bytes::storeLE32(dlg.m_ability + 4, 1);
        StoreSplitRule(rule, dlg.m_ability + 8);
        dlg.m_code = code;
        dlg.m_panes = panes;
        dlg.m_channels = channels;
        dlg.m_boxGroupText = "BOXES";
        dlg.m_radioGroupText = "RADIOS";
        dlg.m_okText = "OK";
        dlg.m_cancelText = "NO";
    }
    static bool Box(CWnd& d, int k) {
        return mfc::CUiDriver::CheckState(d, Dlg::kFirstBox + k - 1) == 1;
    }
    static bool Radio(CWnd& d, int k) {
        return mfc::CUiDriver::CheckState(d, Dlg::kFirstRadio + k - 1) == 1;
    }
    static bool RadioOn(CWnd& d, int k) {
        return mfc::CUiDriver::IsEnabled(d, Dlg::kFirstRadio + k - 1);
    }
    std::string Boxes(CWnd& d, int shown) {
        std::string s;
        for (int k = 1; k <= shown; ++k) {
            s += Box(d, k) ? '1' : '0';
        }
        return s;
    }
};

TEST_F(CombinationDialogTest, ClickRuleKeepsThePaneCountAndTheRadioOnACheckedBox) {
    Dlg dlg;
    Prepare(dlg, 2, 4, 16, {2, kAnyCombination, {}});
    INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        EXPECT_EQ(Text(d, 807), "BOXES");
        EXPECT_EQ(Text(d, 867), "RADIOS");
        for (int k = 1; k <= 32; ++k) {
            EXPECT_EQ(mfc::CUiDriver::IsVisible(d, Dlg::kFirstBox + k - 1), k <= 16) << k;
            EXPECT_EQ(mfc::CUiDriver::IsVisible(d, Dlg::kFirstRadio + k - 1), k <= 16) << k;
        }
        EXPECT_EQ(Boxes(d, 16), "1111000000000000");
        EXPECT_TRUE(Radio(d, 1));
        EXPECT_TRUE(RadioOn(d, 4));
        EXPECT_FALSE(RadioOn(d, 5));

        driver.Click(d, Dlg::kFirstBox + 6);  // a fifth box: box 1 goes
        EXPECT_EQ(Boxes(d, 16), "0111001000000000");
        EXPECT_TRUE(Radio(d, 2));  // the radio followed to the lowest checked box
        EXPECT_FALSE(RadioOn(d, 1));
        EXPECT_TRUE(RadioOn(d, 7));

        driver.Click(d, Dlg::kFirstRadio + 6);
        EXPECT_TRUE(Radio(d, 7));
        driver.Click(d, Dlg::kFirstBox + 6);  // the special channel's box unchecked
        EXPECT_EQ(Boxes(d, 16), "0111000000000000");
        EXPECT_TRUE(Radio(d, 2));

        for (int k : {2, 3}) {
            driver.Click(d, Dlg::kFirstBox + k - 1);
        }
        driver.Click(d, Dlg::kFirstBox + 3);  // the last checked box: the lowest other comes back
        EXPECT_EQ(Boxes(d, 16), "1000000000000000");
        EXPECT_TRUE(Radio(d, 1));
        Screenshot(d, "decoder_combination");
        driver.Click(d, Dlg::kFirstBox + 9);
        driver.Click(d, Dlg::kFirstRadio + 9);
        driver.Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_mask, 0x201u);
    EXPECT_EQ(dlg.m_special, 9);
}

TEST_F(CombinationDialogTest, SplitDisplayStartsFromTheCurrentCombinationAndCancelKeepsIt) {
    Dlg dlg;
    Prepare(dlg, 2, 4, 8, {2, kAnyCombination, {}});
    dlg.m_callerKind = Dlg::kSplitDisplay;
    dlg.m_mask = 0xB4;
    dlg.m_special = 5;
    INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        EXPECT_EQ(Boxes(d, 8), "00101101");
        EXPECT_TRUE(Radio(d, 6));
        EXPECT_FALSE(Radio(d, 1));
        driver.Click(d, Dlg::kFirstBox);
        driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.m_mask, 0xB4u);
    EXPECT_EQ(dlg.m_special, 5);
}

TEST_F(CombinationDialogTest, OneGroupOfAllChannelsHidesTheBoxes) {
    Dlg dlg;
    Prepare(dlg, 3, 8, 8, {3, kOnlyListed, {{0xFF, 5}}});
    INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        EXPECT_TRUE(dlg.AllChannelsMode());
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 807));
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, Dlg::kFirstBox));
        EXPECT_EQ(Text(d, 867), "RADIOS");
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(RadioOn(d, k), k == 6) << k;
        }
        EXPECT_TRUE(Radio(d, 6));
        Screenshot(d, "decoder_combination_all");
        driver.Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_mask, 0xFFu);
    EXPECT_EQ(dlg.m_special, 5);
}

TEST_F(CombinationDialogTest, SinglePictureChoosesOneChannelByRadio) {
    struct Case {
        int clickRadio;  // 0: none
        uint32_t mask;
        int special;
    } cases[] = {{0, 0x1, 0}, {4, 0x8, 3}};
    for (const Case& c : cases) {
        Dlg dlg;
        Prepare(dlg, 0, 1, 4, {0, kAnyCombination, {}});
        driver.RunModal(dlg, [&](CDialog& d) {
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 807));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, Dlg::kFirstBox));
            EXPECT_EQ(Text(d, 867), "BOXES");
            if (c.clickRadio != 0) {
                driver.Click(d, Dlg::kFirstRadio + c.clickRadio - 1);
            }
            driver.Click(d, IDOK);
        });
        EXPECT_EQ(dlg.m_mask, c.mask);
        EXPECT_EQ(dlg.m_special, c.special);
    }
}

}  // namespace
