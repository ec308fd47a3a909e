// The card overlay page (page 75) and its field popup: the record through the
// harness (addresses in network order, the channel mask, titles of 32 bytes),
// the boxes by channel count, the popup's OK and Cancel, and a first read
// that fails.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/CDlgATM.h"
#include "browserctl/pages/system/CDlgCfgCard.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using Card = CDlgCfgCard;

constexpr int kGroup2 = 292 + 2 * 196;

std::vector<uint8_t> CardRecord() {
    std::vector<uint8_t> r(Card::kRecordBytes, 0);
    ORLEX::Bytes::storeBE32(r.data(), 0x0A000005);  // 10.0.0.5
    ORLEX::Bytes::storeLE32(r.data() + 4, 5000);
    ORLEX::Bytes::storeBE32(r.data() + 8, 0xC0A80109);  // 192.168.1.9
    ORLEX::Bytes::storeLE32(r.data() + 12, 6000);
    ORLEX::Bytes::storeLE32(r.data() + 16, 0x80000005u);  // channels 1 and 3, and a bit beyond
    ORLEX::Bytes::storeLE32(r.data() + 20, 3);
    ORLEX::Bytes::storeLE32(r.data() + 24, 16);
    std::memcpy(r.data() + 28, "CARD", 4);
    std::memset(r.data() + 260, 0x66, 32);  // not touched
    ORLEX::Bytes::storeLE32(r.data() + kGroup2 + 4, 7);
    std::memcpy(r.data() + kGroup2 + 12, "AMOUNT", 6);
    return r;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) {
        out.push_back(i);
    }
    return out;
}

class CardPageTest : public PageHarnessTest {};

TEST_F(CardPageTest, TheRecordIsShownAndSaved) {
    const std::string title32 = "abcdefghijklmnopqrstuvwxyz012345";
    PageCase c;
    c.name = "addresses, mask and a title of 32 bytes";
    c.pageId = Card::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(660, -1, CardRecord()); };
    c.shown = {ExpectText(783, "10.0.0.5"),    ExpectText(1070, "5000"),
               ExpectText(784, "192.168.1.9"), ExpectText(1069, "6000"),
               ExpectText(1071, "3"),          ExpectText(1073, "CARD"),
               ExpectChecked(1124, true),      ExpectChecked(1125, false),
               ExpectChecked(1126, true),      ExpectVisible(1127, true),
               ExpectText(1089, "datagrp1"),   ExpectEnabled(Card::kSaveId, true)};
    c.afterOpen = [this](HarnessDevice&) {
        driver.ExpectModal(CDlgATM::IDD, [this](CDialog& d) {
            EXPECT_EQ(Text(d, 1071), "7");
            EXPECT_EQ(Text(d, 1073), "AMOUNT");
            EXPECT_EQ(Text(d, CDlgATM::kPositionCombo), "disppos");
            d.GetDlgItem(1072)->SetWindowText("12");
            driver.Click(d, IDOK);
        });
    };
    c.edits = {SetCheck(1125, true), PasteInto(1073, title32), ClickOn(311)};
    c.saveButton = Card::kSaveId;
    // Bit 1 of the mask set and bit 31 (no such channel) cleared; the title
    // fills bytes 28..59; group 2's first length at its offset 8.
    std::vector<int> changed = {16, 19};
    for (int i : Range(28, 60)) {
        changed.push_back(i);
    }
    changed.push_back(kGroup2 + 8);
    c.writes = {{660, -1, changed}};
    c.boxes = {"Save|SaveSucess|0"};
    c.screenshot = "card_page";
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(CardPageTest, ALongerTitleIsCutWhileTyping) {
    PageCase c;
    c.name = "33 characters";
    c.pageId = Card::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(660, -1, CardRecord()); };
    c.edits = {TypeInto(1076, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456")};
    c.edited = {ExpectText(1076, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(CardPageTest, BoxesFollowTheChannelCountAndThePopupCancels) {
    struct Case {
        int channels;
        int boxes;
    };
    for (const Case& k : {Case{40, 32}, Case{0, 0}, Case{4, 4}}) {
        SCOPED_TRACE(k.channels);
        FakePageControl control;
        control.SetRecord(660, -1, CardRecord());
        CDlgConfig owner;
        uint8_t info[CDlgConfig::kDeviceInfoBytes] = {};
        info[52] = static_cast<uint8_t>(k.channels);
        owner.SetDeviceInfo(info);
        Card page(true);
        page.SetOwner(&owner);
        page.SetControl(&control);
        ASSERT_TRUE(driver.OpenModeless(page, Card::IDD, &Host()));
        EXPECT_EQ(page.BoxCount(), k.boxes);
        if (k.boxes == 32) {
            // Two rows of 16: box 17 sits under box 1.
            CRect first, seventeenth;
            page.GetDlgItem(Card::kFirstBoxId)->GetWindowRect(&first);
            page.GetDlgItem(Card::kFirstBoxId + 16)->GetWindowRect(&seventeenth);
            EXPECT_EQ(first.left, seventeenth.left);
            EXPECT_EQ(seventeenth.top - first.top, 25);
            EXPECT_EQ(page.GetDlgItem(Card::kFirstBoxId + 32), nullptr);
            Screenshot(page, "card_page_32_channels");
        }
        driver.ExpectModal(CDlgATM::IDD, [](CDialog& d) {
            d.GetDlgItem(1071)->SetWindowText("99");
            d.EndDialog(IDCANCEL);
        });
        page.EditGroup(2);
        driver.PumpUntilIdle();
        page.SendMessage(WM_COMMAND, MAKEWPARAM(Card::kSaveId, BN_CLICKED), 0);
        driver.PumpUntilIdle();
        auto sets = control.CallsOf("set");
        ASSERT_EQ(sets.size(), 1u);
        const std::vector<uint8_t>& sent = sets[0].bytes;
        ASSERT_EQ(sent.size(), static_cast<size_t>(Card::kRecordBytes));
        // Only the boxes that exist keep their bits; the cancelled popup changed nothing.
        const uint32_t expectedMask = k.channels == 0 ? 0u : k.boxes == 32 ? 0x80000005u : 0x5u;
        EXPECT_EQ(ORLEX::Bytes::loadLE32(sent.data() + 16), expectedMask);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(sent.data() + kGroup2 + 4), 7u);
        page.DestroyWindow();
        EXPECT_EQ(page.BoxCount(), 0);
    }
}

TEST_F(CardPageTest, AFailedFirstReadKeepsSaveDisabled) {
    auto device = MakeMemoryDevice();
    PageCase c;
    c.name = "the first read fails";
    c.pageId = Card::kPageId;
    c.seed = [](HarnessDevice& d) {
        d.SeedRecord(660, -1, CardRecord());
        d.FailRead(660);
    };
    c.shown = {ExpectEnabled(Card::kSaveId, false), ExpectText(1070, "0"),
               ExpectText(783, "0.0.0.0")};
    c.afterOpen = [](HarnessDevice& d) { d.ClearFaults(); };
    c.edits = {ClickOn(Card::kRefreshId)};
    c.edited = {ExpectEnabled(Card::kSaveId, true), ExpectText(1070, "5000")};
    Run(c, *device);
}

}  // namespace
