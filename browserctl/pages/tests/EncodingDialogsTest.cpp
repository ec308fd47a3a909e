// The encoding page's dialogs headless against the memory device: the extra
// OSD rows, the capture volumes, the audio settings and the digital channel
// names, each with its record's edge cases and a screenshot.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgAudioCfg.h"
#include "browserctl/pages/media/CDlgChanNameDigiCfg.h"
#include "browserctl/pages/media/CDlgExOsdSet.h"
#include "browserctl/pages/media/CdlgAudioValue.h"
#include "browserctl/pages/media/DialogRecords.h"
#include "browserctl/pages/media/EncodingRecords.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using pagestest::FakePageControl;

class EncodingDialogsTest : public pagestest::PagesUiTest {
protected:
    std::string Written(uint32_t command) {
        std::vector<pagestest::DeviceCall> sets = control.CallsOf("set");
        for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
            if (it->id == command) {
                return std::string(it->bytes.begin(), it->bytes.end());
            }
        }
        return {};
    }
    void MoveSlider(CDialog& d, int id, int position) {
        CWnd* slider = mfc::CUiDriver::Item(d, id);
        slider->SendMessage(TBM_SETPOS, TRUE, position);
        d.SendMessage(WM_HSCROLL, TB_THUMBPOSITION,
                      reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
    }

    FakePageControl control;
};

std::vector<uint8_t> ExOsdRecord(const std::string& text) {
    std::vector<uint8_t> r(media::kExOsdSize, 0);
    std::copy(text.begin(), text.end(), r.begin() + 4);
    return r;
}

TEST_F(EncodingDialogsTest, ExOsdRows) {
    // Six stored rows show five; emptied rows write five ";".
    control.SetRecord(media::kCmdExOsd, 2, ExOsdRecord("one;two;三;four;five;six;"));
    CDlgExOsdSet dlg;
    dlg.m_control = &control;
    dlg.m_channel = 2;
    EXPECT_EQ(driver.RunModal(dlg,
                              [&](CDialog& d) {
                                  EXPECT_EQ(Text(d, 307), "one");
                                  EXPECT_EQ(Text(d, 309), "三");
                                  EXPECT_EQ(Text(d, 311), "five");
                                  Screenshot(d, "exosd_dialog");
                                  for (int id = 307; id <= 311; ++id) {
                                      mfc::CUiDriver::Item(d, id)->SetWindowText("");
                                  }
                                  EXPECT_TRUE(driver.Click(d, IDOK));
                              }),
              IDOK);
    std::string written = Written(media::kCmdExOsd);
    ASSERT_EQ(written.size(), media::kExOsdSize);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(written.data()), 2u);
    EXPECT_EQ(written.substr(4), ";;;;;" + std::string(315, '\0'));

    // Typing stops at 62 bytes; a refused write keeps the dialog open with "SaveFail".
    control.FailWrite(media::kCmdExOsd);
    CDlgExOsdSet again;
    again.m_control = &control;
    again.m_channel = 2;
    EXPECT_EQ(driver.RunModal(again,
                              [&](CDialog& d) {
                                  mfc::CUiDriver::Item(d, 308)->SetWindowText("");
                                  EXPECT_TRUE(driver.Type(d, 308, std::string(70, 'w')));
                                  EXPECT_EQ(Text(d, 308), std::string(62, 'w'));
                                  EXPECT_TRUE(driver.Click(d, IDOK));
                                  EXPECT_TRUE(d.IsWindowVisible());
                                  EXPECT_TRUE(driver.Click(d, IDCANCEL));
                              }),
              IDCANCEL);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Error|SaveFail|16"});
    // The refused write carried the cut row between the empty ones.
    EXPECT_EQ(Written(media::kCmdExOsd).substr(4, 67), ";" + std::string(62, 'w') + ";;;;");
}

TEST_F(EncodingDialogsTest, CaptureVolumes) {
    struct Row {
        const char* name;
        int mode;
        bool rightShown;
        uint8_t left, right;  // after OK
    };
    const Row rows[] = {{"mode 1 keeps the right volume", 1, false, 40, 77},
                        {"mode 2 sets both", 2, true, 40, 60}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CdlgAudioValue dlg;
        dlg.m_control = &control;
        dlg.m_mode = row.mode;
        dlg.m_extension[8] = 150;  // shown as 100
        dlg.m_extension[9] = 77;
        dlg.m_extension[0] = 0x5A;
        EXPECT_EQ(driver.RunModal(
                      dlg,
                      [&](CDialog& d) {
                          EXPECT_EQ(Text(d, CdlgAudioValue::kLeftLabel), "100");
                          EXPECT_EQ(mfc::CUiDriver::IsVisible(d, CdlgAudioValue::kRightSlider),
                                    row.rightShown);
                          EXPECT_EQ(Text(d, CdlgAudioValue::kLeftTitle),
                                    row.mode == 1 ? "str_AUDIOVOLUME" : "str_AUDIOLVALUE");
                          MoveSlider(d, CdlgAudioValue::kLeftSlider, 40);
                          MoveSlider(d, CdlgAudioValue::kRightSlider, 60);
                          EXPECT_EQ(Text(d, CdlgAudioValue::kLeftLabel), "40");
                          if (row.mode == 2) {
                              Screenshot(d, "capture_volume_dialog");
                          }
                          EXPECT_TRUE(driver.Click(d, IDOK));
                      }),
                  IDOK);
        EXPECT_EQ(dlg.m_extension[8], row.left);
        EXPECT_EQ(dlg.m_extension[9], row.right);
        EXPECT_EQ(dlg.m_extension[0], 0x5A);
    }
}

std::vector<uint8_t> AudioAbility(uint8_t flags, uint8_t byte7) {
    std::vector<uint8_t> a(64, 0);
    a[4] = flags;
    a[7] = byte7;
    return a;
}

TEST_F(EncodingDialogsTest, AudioSettings) {
    std::vector<uint8_t> record = pagestest::Pattern(3, media::kAudioRecordSize);
    ORLEX::Bytes::storeLE32(record.data() + 4, 0);     // LINE
    ORLEX::Bytes::storeLE32(record.data() + 8, 1);     // muted
    ORLEX::Bytes::storeLE32(record.data() + 12, 150);  // shown and saved as 100
    ORLEX::Bytes::storeLE32(record.data() + 16, 30);
    ORLEX::Bytes::storeLE32(record.data() + 20, 0);
    control.SetRecord(104, -1, record);
    control.SetAbility(media::kAbilityAudio, AudioAbility(0x0E, 2));
    control.keys["SaveSucess"] = "ok";
    driver.ExpectModal(CDlgAudioCfg::IDD, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CDlgAudioCfg::kSource), "LINE");
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, CDlgAudioCfg::kMute), 1);
        EXPECT_EQ(Text(d, CDlgAudioCfg::kVolume1Value), "100");
        EXPECT_EQ(Text(d, CDlgAudioCfg::kVolume2Value), "30");
        EXPECT_EQ(Text(d, CDlgAudioCfg::kVolume1Label), "str_AUDIOVOLUMEL");
        EXPECT_TRUE(mfc::CUiDriver::IsEnabled(d, CDlgAudioCfg::kVolume2));
        Screenshot(d, "audio_settings_dialog");
        EXPECT_TRUE(driver.Check(d, CDlgAudioCfg::kFlag, 1));
        EXPECT_TRUE(driver.Click(d, CDlgAudioCfg::kSave));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(CDlgAudioCfg::RunForLogin(&Host(), &control, 1), IDCANCEL);
    std::string w = Written(104);
    ASSERT_EQ(w.size(), media::kAudioRecordSize);
    std::vector<uint8_t> expected = record;
    ORLEX::Bytes::storeLE32(expected.data() + 12, 100);
    ORLEX::Bytes::storeLE32(expected.data() + 20, 1);
    EXPECT_EQ(w, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(Prompts(), std::vector<std::string>{"strTishi|ok|64"});

    // Neither MIC nor LINE: an empty, disabled source combo that saves 0.
    driver.Prompter().Clear();
    ORLEX::Bytes::storeLE32(record.data() + 4, 1);
    control.SetRecord(104, -1, record);
    control.SetAbility(media::kAbilityAudio, AudioAbility(0x02, 0));
    control.FailWrite(104);
    driver.ExpectModal(CDlgAudioCfg::IDD, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CDlgAudioCfg::kSource), "");
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgAudioCfg::kSource));
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgAudioCfg::kVolume2));
        EXPECT_TRUE(driver.Click(d, CDlgAudioCfg::kSave));
        d.EndDialog(IDCANCEL);
    });
    CDlgAudioCfg::RunForLogin(&Host(), &control, 1);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(Written(104).data() + 4), 0u);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Error|SaveFail|16"});

    // A failed read disables Save; a failed ability query opens nothing.
    control.FailRead(104);
    driver.ExpectModal(CDlgAudioCfg::IDD, [&](CDialog& d) {
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgAudioCfg::kSave));
        d.EndDialog(IDCANCEL);
    });
    CDlgAudioCfg::RunForLogin(&Host(), &control, 1);
    control.FailAbility(media::kAbilityAudio);
    EXPECT_EQ(CDlgAudioCfg::RunForLogin(&Host(), &control, 1), -1);
}

TEST_F(EncodingDialogsTest, DigitalChannelNames) {
    std::vector<uint8_t> names(media::kChannelNamesSize, 0);
    for (int e = 0; e < 32; ++e) {
        media::SetChannelNameAt(names.data(), names.size(), e, "D" + std::to_string(e));
    }
    control.SetRecord(103, -1, names);
    struct Row {
        const char* name;
        uint8_t channels;
        uint16_t count;
        uint8_t kind;
        int rows, first;
    };
    const Row rows[] = {
        {"8 analog and 4 digital", 8, 4, 0, 4, 8},
        {"a decoder of 16", 16, 0, 2, 16, 0},
        {"no more than 24 rows", 30, 0, 2, 24, 0},
        {"entries stay below 32", 28, 10, 1, 4, 28},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDlgChanNameDigiCfg dlg;
        dlg.m_control = &control;
        dlg.m_deviceInfo[52] = row.channels;
        ORLEX::Bytes::storeLE16(dlg.m_decoderAbility, row.count);
        dlg.m_decoderAbility[8] = row.kind;
        driver.RunModal(dlg, [&](CDialog& d) {
            for (int r = 0; r < CDlgChanNameDigiCfg::kRows; ++r) {
                ASSERT_EQ(mfc::CUiDriver::IsVisible(d, CDlgChanNameDigiCfg::kEdits[r]),
                          r < row.rows)
                    << r;
            }
            EXPECT_EQ(Text(d, CDlgChanNameDigiCfg::kLabels[0]),
                      "T" + std::to_string(1088 + row.first));
            EXPECT_EQ(Text(d, CDlgChanNameDigiCfg::kEdits[0]), "D" + std::to_string(row.first));
            if (row.kind == 0) {
                EXPECT_EQ(Text(d, CDlgChanNameDigiCfg::kLabels[3]), "T1099");
                Screenshot(d, "digital_names_dialog");
            }
            d.EndDialog(IDCANCEL);
        });
    }

    // A 40-byte name is stored as its first 31 bytes; a refused write says so.
    CDlgChanNameDigiCfg dlg;
    dlg.m_control = &control;
    dlg.m_deviceInfo[52] = 8;
    ORLEX::Bytes::storeLE16(dlg.m_decoderAbility, 4);
    driver.RunModal(dlg, [&](CDialog& d) {
        mfc::CUiDriver::Item(d, CDlgChanNameDigiCfg::kEdits[1])
            ->SetWindowText(std::string(40, 'q').c_str());
        EXPECT_TRUE(driver.Click(d, CDlgChanNameDigiCfg::kSave));
        d.EndDialog(IDCANCEL);
    });
    const std::string w = Written(103);
    ASSERT_EQ(w.size(), media::kChannelNamesSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(w.data());
    EXPECT_EQ(media::ChannelNameAt(bytes, w.size(), 9), std::string(31, 'q'));
    EXPECT_EQ(media::ChannelNameAt(bytes, w.size(), 8), "D8");
    EXPECT_EQ(media::ChannelNameAt(bytes, w.size(), 12), "D12");  // not a row: kept

    control.FailWrite(103);
    CDlgChanNameDigiCfg failing;
    failing.m_control = &control;
    failing.m_deviceInfo[52] = 8;
    ORLEX::Bytes::storeLE16(failing.m_decoderAbility, 4);
    driver.RunModal(failing, [&](CDialog& d) {
        EXPECT_TRUE(driver.Click(d, CDlgChanNameDigiCfg::kSave));
        control.FailRead(103);
        EXPECT_TRUE(driver.Click(d, CDlgChanNameDigiCfg::kRefresh));
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgChanNameDigiCfg::kSave));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Error|SaveFail|16"});
}

}  // namespace

// ---- Against devsim: a decoder's channel names and a newer recorder's extra rows ----

namespace {

TEST_F(EncodingDialogsTest, NamesAndExtraRowsOnDevsim) {
    pagestest::DevsimDevice decoder("channels=4 profile=decoder,mask-rights,channel-names",
                                    Host().GetSafeHwnd());
    ASSERT_TRUE(decoder.ok());
    CDlgChanNameDigiCfg names;
    names.m_control = &decoder.Control();
    names.m_login = decoder.Login();
    names.m_deviceInfo[52] = 4;
    int returned = 0;
    ASSERT_EQ(decoder.Control().QueryDevAbility(decoder.Login(), 41, names.m_decoderAbility,
                                                sizeof(names.m_decoderAbility), &returned),
              1);
    decoder.NewWrites();
    driver.RunModal(names, [&](CDialog& d) {
        // 16 digital channels after the 4 local ones.
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, CDlgChanNameDigiCfg::kEdits[15]));
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, CDlgChanNameDigiCfg::kEdits[16]));
        EXPECT_EQ(Text(d, CDlgChanNameDigiCfg::kEdits[0]), "Channel 5");
        mfc::CUiDriver::Item(d, CDlgChanNameDigiCfg::kEdits[0])->SetWindowText("Gate");
        EXPECT_TRUE(driver.Click(d, CDlgChanNameDigiCfg::kSave));
        d.EndDialog(IDCANCEL);
    });
    std::vector<pagestest::DeviceWrite> writes = decoder.NewWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].command, 103u);
    EXPECT_EQ(writes[0].channel, -1);
    EXPECT_EQ(media::ChannelNameAt(writes[0].bytes.data(), writes[0].bytes.size(), 4), "Gate");
    EXPECT_EQ(media::ChannelNameAt(writes[0].bytes.data(), writes[0].bytes.size(), 5), "Channel 6");

    pagestest::DevsimDevice recorder("channels=4 profile=recorder,mask-rights,encoding-newer",
                                     Host().GetSafeHwnd());
    ASSERT_TRUE(recorder.ok());
    CDlgExOsdSet rows;
    rows.m_control = &recorder.Control();
    rows.m_login = recorder.Login();
    rows.m_channel = 2;
    EXPECT_EQ(driver.RunModal(rows,
                              [&](CDialog& d) {
                                  EXPECT_EQ(Text(d, 307), "Gate 3");
                                  EXPECT_EQ(Text(d, 308), "");
                                  EXPECT_TRUE(driver.Click(d, IDOK));
                              }),
              IDOK);
    writes = recorder.NewWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].command, media::kCmdExOsd);
    EXPECT_EQ(writes[0].channel, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writes[0].bytes.data() + 4)),
              "Gate 3;;;;;");
}

}  // namespace
