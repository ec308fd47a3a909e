// The encoding page (228) against a device behind its two configuration
// calls (FakeEncodeDevice): what it shows of the records, the bitrate
// ranges, Save (what it writes, when it writes nothing, failures), the
// one-click optimisation, reads that fail or are not supported, captions
// and layout in both languages; and the page's arithmetic as tables.

#include <memory>

#include "CorvalaStation.h"
#include "FakeEncodeDevice.h"
#include "PageTestSupport.h"
#include "platform/mfc/CUiDriver.h"
#include "prodtest/CDlgEncodeCfg.h"
#include "prodtest/EncodeBitrateRange.h"
#include "prodtest/Resource.h"

namespace {

using corvalatest::FakeEncodeDevice;
using mfc::CUiDriver;
using QCHELPER::StreamBlock;

// Resolution bits of the device's ability.
constexpr uint32_t Bit(int index) {
    return 1u << index;
}
constexpr int kD1 = 0, kCif = 3, kQcif = 4, k720p = 9, k1080p = 10;

class EncodePage : public corvalatest::ProgramFolderTest {
protected:
    void SetUp() override {
        corvalatest::ProgramFolderTest::SetUp();
        // A device with a main stream at 1080p (variable, quality 4, 2048
        // kbps) and a second stream at CIF (limited, 512 kbps).
        m_device.SetAbility(Bit(kD1) | Bit(kCif) | Bit(k720p) | Bit(k1080p), 0x02 | 0x08,
                            Bit(kD1) | Bit(kCif) | Bit(kQcif), 0);
        m_device.SetBlock(QCHELPER::MainBlockOffset(0), Main());
        // codec, resolution, bitrate control, quality, fps, kbps, key frames, video, audio
        const StreamBlock second{0, kCif, 0, 3, 15, 512, 30, 1, 1};
        m_device.SetBlock(QCHELPER::SecondBlockOffset(0), second);
    }
    void TearDown() override {
        corvalatest::CloseTestDialog(m_driver.get(), m_page.get());
        m_page.reset();
        corvalatest::ProgramFolderTest::TearDown();
    }
    static StreamBlock Main() {
        return StreamBlock{QCHELPER::kCodecH264, k1080p, 1, 4, 25, 2048, 50, 1, 0};
    }
    void Open() {
        corvalatest::PrepareProgramAlone();
        m_page = std::make_unique<CDlgEncodeCfg>();
        m_page->SetLoginHandle(7);
        m_page->SetConfigCalls(m_device.Calls());
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_ENCODECFG));
        m_driver->PumpUntilIdle();
    }
    std::string Text(int id) { return CUiDriver::Text(*m_page, id).str(); }
    CComboBox& Combo(int id) { return *static_cast<CComboBox*>(m_page->GetDlgItem(id)); }
    std::vector<std::string> Items(int id) {
        std::vector<std::string> items;
        for (int i = 0; i < Combo(id).GetCount(); ++i) {
            CString item;
            Combo(id).GetLBText(i, item);
            items.push_back(item.str());
        }
        return items;
    }
    // The selected item's text, "" when none.
    std::string Selected(int id) {
        int sel = Combo(id).GetCurSel();
        if (sel < 0) {
            return "";
        }
        CString item;
        Combo(id).GetLBText(sel, item);
        return item.str();
    }
    // The user picks text in list id.
    void Pick(int id, const std::string& text) {
        int index = Combo(id).FindStringExact(-1, text.c_str());
        ASSERT_GE(index, 0) << id << " " << text;
        ASSERT_TRUE(m_driver->SelectCombo(*m_page, id, index));
        m_driver->PumpUntilIdle();
    }
    bool Visible(int id) { return CUiDriver::IsVisible(*m_page, id); }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }
    StreamBlock WrittenMain(size_t i) {
        return QCHELPER::ReadStreamBlock(m_device.Writes().at(i), QCHELPER::MainBlockOffset(0));
    }

    FakeEncodeDevice m_device;
    std::unique_ptr<CDlgEncodeCfg> m_page;
};

TEST_F(EncodePage, ShowsBothStreamsOfTheRecords) {
    Open();
    EXPECT_EQ(Prompts().size(), 0u);
    EXPECT_EQ(m_device.Reads(QCHELPER::kDeviceRecordConfig), 1);
    EXPECT_EQ(m_device.Reads(QCHELPER::kEncodeAbility), 1);
    EXPECT_EQ(m_device.Reads(QCHELPER::kEncodeConfig), 1);
    EXPECT_EQ(Items(IDC_ENC_CHANNEL), std::vector<std::string>{"通道 01"});
    EXPECT_EQ(Selected(IDC_ENC_CHANNEL), "通道 01");
    EXPECT_EQ(Items(IDC_ENC_CODEC), std::vector<std::string>{"H264"});
    EXPECT_EQ(Selected(IDC_ENC_CODEC), "H264");
    EXPECT_EQ(Items(IDC_ENC_SECOND_STREAM), std::vector<std::string>{"扩展码流1"});

    // Main stream.
    EXPECT_EQ(Items(IDC_ENC_RESOLUTION_MAIN),
              (std::vector<std::string>{"D1", "CIF", "720p", "1080p"}));
    EXPECT_EQ(Selected(IDC_ENC_RESOLUTION_MAIN), "1080p");
    EXPECT_EQ(Combo(IDC_ENC_FPS_MAIN).GetCount(), 25);
    EXPECT_EQ(Selected(IDC_ENC_FPS_MAIN), "25");
    EXPECT_EQ(Selected(IDC_ENC_BRCTL_MAIN), "可变码流");
    EXPECT_TRUE(Visible(IDC_ENC_QUALITY_MAIN));
    EXPECT_EQ(Selected(IDC_ENC_QUALITY_MAIN), "好");  // quality 4
    EXPECT_EQ(Selected(IDC_ENC_BITRATES_MAIN), "2048");
    EXPECT_FALSE(Visible(IDC_ENC_BITRATE_MAIN));
    EXPECT_EQ(Text(IDC_ENC_RANGE_MAIN), "3584~20480Kbps");
    EXPECT_EQ(Text(IDC_ENC_IFRAME_MAIN), "50");
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_ENC_VIDEO_MAIN), BST_CHECKED);
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_ENC_VIDEO_MAIN));
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_ENC_AUDIO_MAIN), BST_UNCHECKED);

    // Second stream: resolutions allowed with 1080p, CIF at 15 fps, limited.
    EXPECT_EQ(Items(IDC_ENC_RESOLUTION_SECOND), (std::vector<std::string>{"D1", "CIF", "QCIF"}));
    EXPECT_EQ(Selected(IDC_ENC_RESOLUTION_SECOND), "CIF");
    EXPECT_EQ(Selected(IDC_ENC_FPS_SECOND), "15");
    EXPECT_EQ(Selected(IDC_ENC_BRCTL_SECOND), "限定码流");
    EXPECT_FALSE(Visible(IDC_ENC_QUALITY_SECOND));
    EXPECT_FALSE(Visible(IDC_ENC_TXT_QUALITY_SECOND));
    EXPECT_EQ(Selected(IDC_ENC_BITRATES_SECOND), "512");
    EXPECT_TRUE(Visible(IDC_ENC_BITRATE_SECOND));
    EXPECT_EQ(Text(IDC_ENC_BITRATE_SECOND), "512");
    EXPECT_EQ(Text(IDC_ENC_RANGE_SECOND), "112~640Kbps");
    EXPECT_EQ(Text(IDC_ENC_IFRAME_SECOND), "30");
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_ENC_AUDIO_SECOND), BST_CHECKED);

    EXPECT_TRUE(CUiDriver::IsEnabled(*m_page, IDC_ENC_SAVE));
    for (int id :
         {IDC_ENC_TXT_VOLUME_MAIN, IDC_ENC_TXT_VOLUME_SECOND, IDC_ENC_VOLUME_MAIN_SET,
          IDC_ENC_VOLUME_SECOND_SET, IDC_ENC_TXT_FONT_SIZE, IDC_ENC_FONT_SIZE, IDC_ENC_COPY}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    EXPECT_EQ(Text(IDC_ENC_OSD_SET), "ExOsdSet");
    // Titles off, region cover "从不" with its button disabled until "监视".
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_ENC_TIME_TITLE_SET));
    EXPECT_EQ(Selected(IDC_ENC_COVER), "从不");
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_ENC_COVER_SET));
    Pick(IDC_ENC_COVER, "监视");
    EXPECT_TRUE(CUiDriver::IsEnabled(*m_page, IDC_ENC_COVER_SET));
    // The limited bitrate control hides the quality row, the variable one shows it.
    Pick(IDC_ENC_BRCTL_MAIN, "限定码流");
    EXPECT_FALSE(Visible(IDC_ENC_QUALITY_MAIN));
    Pick(IDC_ENC_BRCTL_MAIN, "可变码流");
    EXPECT_TRUE(Visible(IDC_ENC_QUALITY_MAIN));
}

struct RangeCase {
    const char* name;
    std::string resolution;
    std::string fps;
    uint8_t codecFlags;
    uint8_t videoStandard;
    uint8_t frameRateStandard;  // 1: 1..30
    std::string range;
    std::string recommended;
};

class EncodeRange : public EncodePage, public ::testing::WithParamInterface<RangeCase> {};

// The user's resolution and frame rate give the range label and the
// recommended bitrate in the main box.
TEST_P(EncodeRange, ChosenResolutionAndRateGiveTheRange) {
    const RangeCase& c = GetParam();
    m_device.SetAbility(Bit(kD1) | Bit(kCif) | Bit(k1080p), 0x02 | 0x08, Bit(kCif), c.codecFlags);
    m_device.SetVideoStandard(c.videoStandard);
    m_device.SetFrameRateStandard(c.frameRateStandard);
    Open();
    Pick(IDC_ENC_RESOLUTION_MAIN, c.resolution);
    Pick(IDC_ENC_FPS_MAIN, c.fps);
    EXPECT_EQ(Text(IDC_ENC_RANGE_MAIN), c.range);
    EXPECT_EQ(Text(IDC_ENC_BITRATE_MAIN), c.recommended);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeRange,
    ::testing::Values(RangeCase{"CifAt25", "CIF", "25", 0, 0, 0, "192~1024Kbps", "640"},
                      RangeCase{"FullHdAt25", "1080p", "25", 0, 0, 0, "3584~20480Kbps", "12288"},
                      RangeCase{"FullHdAt25Svac", "1080p", "25", 0x02, 0, 0, "3072~10240Kbps",
                                "12288"},
                      // 1248 x 1920 x 1080 passes the int range.
                      RangeCase{"FullHdAt30", "1080p", "30", 0, 0, 1, "4096~24576Kbps", "14336"},
                      RangeCase{"D1Standard1", "D1", "25", 0, 1, 0, "640~3584Kbps", "2048"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST(EncodeArithmetic, RangesAndRounding) {
    struct Case {
        long long value;
        long long rounded;
    };
    const Case rounding[] = {{0, 0},     {3, 3},       {4, 4},        {7, 7},
                             {9, 10},    {13, 14},     {182, 192},    {1040, 1024},
                             {608, 640}, {3722, 3584}, {21272, 20480}};
    for (const Case& c : rounding) {
        EXPECT_EQ(QCHELPER::RoundBitrate(c.value), c.rounded) << c.value;
    }
    struct RangeRow {
        const char* name;
        int standard;
        int fps;
        bool svac;
        QCHELPER::BitrateRange range;
    };
    const RangeRow rows[] = {
        {"CIF", 0, 25, false, {192, 1024, 640}},
        {"cif", 1, 25, false, {160, 896, 512}},  // 352 x 240, names case-blind
        {"1080p", 0, 25, true, {3072, 10240, 12288}},
        {"1080P", 0, 30, false, {4096, 24576, 14336}},
        {"WUXGA", 0, 30, false, {5120, 28672, 16384}},
        {"4K", 0, 25, false, {768, 4096, 2560}},  // no size row: the D1 row
    };
    for (const RangeRow& r : rows) {
        QCHELPER::BitrateRange got = QCHELPER::ComputeBitrateRange(
            QCHELPER::ResolutionSize(r.name, r.standard), r.fps, r.svac);
        EXPECT_EQ(got.low, r.range.low) << r.name << r.fps;
        EXPECT_EQ(got.high, r.range.high) << r.name << r.fps;
        EXPECT_EQ(got.recommended, r.range.recommended) << r.name << r.fps;
    }
    EXPECT_STREQ(QCHELPER::ResolutionName(25), "2688*1520P");
    EXPECT_EQ(QCHELPER::ResolutionName(26), nullptr);
    EXPECT_EQ(QCHELPER::ResolutionName(-1), nullptr);
}

TEST_F(EncodePage, SvacIsStoredAsNineAndShownAgain) {
    m_device.SetAbility(Bit(kCif) | Bit(k1080p), 0x02 | 0x08, Bit(kCif), 0x02 | 0x04);
    Open();
    EXPECT_EQ(Items(IDC_ENC_CODEC), (std::vector<std::string>{"H264", "SVAC", "H265"}));
    EXPECT_EQ(Text(IDC_ENC_RANGE_MAIN), "3072~10240Kbps");
    Pick(IDC_ENC_CODEC, "SVAC");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(m_device.Writes().size(), 1u);
    EXPECT_EQ(m_device.WriteChannels()[0], 0);
    EXPECT_EQ(WrittenMain(0).codec, QCHELPER::kCodecSvac);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "设置成功");
    EXPECT_EQ(Prompts()[0].caption, "提示");
    EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    // Save ends with a refresh: the stored 9 selects SVAC.
    EXPECT_EQ(m_device.Reads(QCHELPER::kEncodeConfig), 3);
    EXPECT_EQ(Selected(IDC_ENC_CODEC), "SVAC");
    // Only the codec changed.
    StreamBlock expected = Main();
    expected.codec = QCHELPER::kCodecSvac;
    EXPECT_EQ(WrittenMain(0).bitrate, expected.bitrate);
    EXPECT_EQ(WrittenMain(0).quality, expected.quality);
    EXPECT_EQ(WrittenMain(0).keyFrameInterval, expected.keyFrameInterval);
}

TEST_F(EncodePage, SaveWithoutAChangeWritesNothing) {
    Open();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_device.Writes().size(), 0u);
    EXPECT_EQ(Prompts().size(), 0u);
    EXPECT_EQ(m_device.Reads(QCHELPER::kEncodeConfig), 3);  // Save's read and the refresh

    // A bitrate control the list lacks leaves it without selection; Save keeps the value.
    StreamBlock main = Main();
    main.bitrateControl = 3;
    m_device.SetBlock(QCHELPER::MainBlockOffset(0), main);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_REFRESH));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Selected(IDC_ENC_BRCTL_MAIN), "");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_device.Writes().size(), 0u);
    EXPECT_EQ(Prompts().size(), 0u);
}

TEST_F(EncodePage, OneClickOptimisationEndsInOneWrite) {
    StreamBlock main = Main();
    main.resolution = kCif;
    main.bitrateControl = 0;
    main.bitrate = 640;
    m_device.SetBlock(QCHELPER::MainBlockOffset(0), main);
    Open();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_OPTIMISE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(m_device.Writes().size(), 1u);
    StreamBlock written = WrittenMain(0);
    EXPECT_EQ(written.resolution, static_cast<uint32_t>(k1080p));
    EXPECT_EQ(written.bitrateControl, 1u);
    EXPECT_EQ(written.bitrate, 2048u);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "设置成功");
    // The new range was shown before the save, and the page shows the result.
    EXPECT_EQ(Text(IDC_ENC_RANGE_MAIN), "3584~20480Kbps");
    EXPECT_EQ(Selected(IDC_ENC_RESOLUTION_MAIN), "1080p");
    EXPECT_EQ(Selected(IDC_ENC_BITRATES_MAIN), "2048");
}

struct ReadCase {
    const char* name;
    int cmd;
    int result;
    bool unsupportedBox;
};

class EncodeReads : public EncodePage, public ::testing::WithParamInterface<ReadCase> {};

// camclient sends nothing for commands 4 and 264 today (-1): the page says
// so and Save stays disabled, so no zero record is ever written as "设置成功".
TEST_P(EncodeReads, AReadThatDidNotWorkKeepsSaveDisabled) {
    const ReadCase& c = GetParam();
    m_device.SetReadResult(c.cmd, c.result);
    Open();
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_ENC_SAVE));
    EXPECT_FALSE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    size_t boxes = c.unsupportedBox ? 1 : 0;
    ASSERT_EQ(Prompts().size(), boxes);
    if (c.unsupportedBox) {
        EXPECT_EQ(Prompts()[0].text, "设备库不支持此操作");
        EXPECT_EQ(Prompts()[0].caption, "提示");
    }
    // Refresh reads again, with the same outcome.
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_REFRESH));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Prompts().size(), 2 * boxes);
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_ENC_SAVE));
    EXPECT_EQ(m_device.Writes().size(), 0u);
    // Once the device answers, Save works.
    m_device.SetReadResult(c.cmd, 0);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_REFRESH));
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(CUiDriver::IsEnabled(*m_page, IDC_ENC_SAVE));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeReads,
    ::testing::Values(ReadCase{"AbilityUnsupported", QCHELPER::kEncodeAbility, -1, true},
                      ReadCase{"RecordUnsupported", QCHELPER::kEncodeConfig, -1, true},
                      ReadCase{"AbilityFailed", QCHELPER::kEncodeAbility, 5, false},
                      ReadCase{"RecordFailed", QCHELPER::kEncodeConfig, 5, false}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(EncodePage, AnUnreadableDeviceRecordLeavesTheStandardAtZero) {
    m_device.SetVideoStandard(1);
    m_device.SetReadResult(QCHELPER::kDeviceRecordConfig, -1);
    Open();
    EXPECT_EQ(Prompts().size(), 0u);  // the device record's read is silent
    Pick(IDC_ENC_RESOLUTION_MAIN, "D1");
    EXPECT_EQ(Text(IDC_ENC_RANGE_MAIN), "768~4096Kbps");  // 704 x 576, not x 480
}

TEST_F(EncodePage, AFailedWriteKeepsTheControlsForAnotherTry) {
    Open();
    m_device.SetWriteResult(5);
    Pick(IDC_ENC_BITRATES_MAIN, "1024");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(m_device.Writes().size(), 1u);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "设置失败");
    EXPECT_EQ(Prompts()[0].caption, "提示");
    EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(Selected(IDC_ENC_BITRATES_MAIN), "1024");
    EXPECT_EQ(m_device.Block(QCHELPER::MainBlockOffset(0)).bitrate, 2048u);

    // A library that does not write 264 says so.
    m_device.SetWriteResult(-1);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[1].text, "设备库不支持此操作");

    m_device.SetWriteResult(0);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(m_device.Writes().size(), 3u);
    EXPECT_EQ(WrittenMain(2).bitrate, 1024u);
    EXPECT_EQ(Prompts().back().text, "设置成功");
}

TEST_F(EncodePage, TypedBitratesBelowTenAreRaised) {
    Open();
    Pick(IDC_ENC_BITRATES_MAIN, "自定义");
    EXPECT_TRUE(Visible(IDC_ENC_BITRATE_MAIN));
    CUiDriver::Item(*m_page, IDC_ENC_BITRATE_MAIN)->SetWindowText("5");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(m_device.Writes().size(), 1u);
    EXPECT_EQ(WrittenMain(0).bitrate, 10u);
    // The refresh shows the stored 10 as a custom bitrate.
    EXPECT_EQ(Text(IDC_ENC_BITRATE_MAIN), "10");
    EXPECT_EQ(Selected(IDC_ENC_BITRATES_MAIN), "自定义");

    // The second stream's box likewise; the main one keeps its value.
    Pick(IDC_ENC_BITRATES_SECOND, "自定义");
    CUiDriver::Item(*m_page, IDC_ENC_BITRATE_SECOND)->SetWindowText("-3");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(m_device.Writes().size(), 2u);
    EXPECT_EQ(
        QCHELPER::ReadStreamBlock(m_device.Writes()[1], QCHELPER::SecondBlockOffset(0)).bitrate,
        10u);
    EXPECT_EQ(WrittenMain(1).bitrate, 10u);
}

TEST_F(EncodePage, FrameRateListsFollowTheRecordsStandard) {
    struct Case {
        uint8_t standard;
        int count;
    };
    for (Case c : {Case{0, 25}, Case{1, 30}, Case{2, 0}}) {
        SCOPED_TRACE(c.standard);
        m_device.SetFrameRateStandard(c.standard);
        Open();
        EXPECT_EQ(Combo(IDC_ENC_FPS_MAIN).GetCount(), c.count);
        EXPECT_EQ(Combo(IDC_ENC_FPS_SECOND).GetCount(), c.count);
        EXPECT_EQ(Selected(IDC_ENC_FPS_MAIN), c.count ? "25" : "");
        m_page->DestroyWindow();
        m_driver->PumpUntilIdle();
    }
}

TEST_F(EncodePage, WithoutSecondStreamBitsOnlyTheMainBlockShowsAndIsWritten) {
    m_device.SetAbility(Bit(kCif) | Bit(k1080p), 0x01, Bit(kCif), 0);
    Open();
    EXPECT_TRUE(Items(IDC_ENC_SECOND_STREAM).empty());
    for (int id : {IDC_ENC_SECOND_STREAM, IDC_ENC_RESOLUTION_SECOND, IDC_ENC_BITRATE_SECOND,
                   IDC_ENC_RANGE_SECOND, IDC_ENC_IFRAME_SPAN_SECOND}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    Pick(IDC_ENC_RESOLUTION_MAIN, "CIF");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_ENC_SAVE));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(m_device.Writes().size(), 1u);
    EXPECT_EQ(WrittenMain(0).resolution, static_cast<uint32_t>(kCif));
    StreamBlock second =
        QCHELPER::ReadStreamBlock(m_device.Writes()[0], QCHELPER::SecondBlockOffset(0));
    EXPECT_EQ(second.bitrate, 512u);
    EXPECT_EQ(second.frameRate, 15u);
}

struct LanguageCase {
    const char* name;
    const char* language;
};

class EncodeLanguage : public EncodePage, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(EncodeLanguage, OrderlyInBothLanguages) {
    WriteIni("language", "LangContext", GetParam().language);
    Open();
    corvalatest::ExpectOrderlyLayout(*m_page);
    bool english = std::string(GetParam().name) == "en";
    EXPECT_EQ(CUiDriver::Text(*m_page, IDC_ENC_SAVE), english ? "Save" : "保存");
    EXPECT_EQ(Selected(IDC_ENC_CHANNEL), english ? "Channel 01" : "通道 01");
    EXPECT_EQ(Selected(IDC_ENC_QUALITY_MAIN), english ? "Good" : "好");
    EXPECT_EQ(Items(IDC_ENC_BITRATES_MAIN).back(), english ? "Custom" : "自定义");
    EXPECT_EQ(Text(IDC_ENC_OVERLAY_GROUP), english ? "Overlay" : "叠加");
    CString title;
    m_page->GetWindowText(title);
    EXPECT_EQ(title, english ? "Encoding" : "编码设置");
    ScreenshotOf(*m_page, std::string("corvala_encode_") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, EncodeLanguage,
                         ::testing::Values(LanguageCase{"zh", ""},
                                           LanguageCase{"en", "CorvalaLang_en.ini"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return info.param.name;
                         });

}  // namespace
