// The engine through the real adapter against the device simulator on
// loopback, in a panel with the main panel's control ids: video in every
// pane of splits 9 and 113 with the selection frame (screenshots kept), and
// a recording of a live pane whose file framesplit reads and qxplayer plays.

#include <gtest/gtest.h>

#include <dirent.h>

#include <QImage>
#include <cstdio>
#include <memory>
#include <string>

#include "DevsimPanel.h"
#include "browserctl/core/CCtl.h"
#include "framesplit/Framesplit.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/CVideoSurface.h"
#include "testing/Files.h"
#include "tools/devsim/MediaClip.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

using kq410test::kFileEnd;

bool Near(QRgb c, int r, int g, int b, int tolerance = 24) {
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
           std::abs(qBlue(c) - b) <= tolerance;
}

class LiveDevsimTest : public kq410test::DevsimPanelTest {
protected:
    // Video of each pane's channel in every pane of the split, the frame
    // around the selected pane.
    void CheckSplit(int split, int selected, const std::string& name) {
        const int count = m_engine->GetSplitPaneCount();
        ASSERT_TRUE(m_driver->PumpUntil(
            [&] {
                for (int p = 0; p < count; ++p) {
                    if (!PaneHasVideo(p)) {
                        return false;
                    }
                }
                return true;
            },
            60000))
            << "split " << split;
        // Titles with the streams' real bit rates.
        m_engine->UpdatePaneTitles();
        for (int p = 0; p < count; ++p) {
            char text[128] = {0};
            ::GetWindowText(m_panel.GetDlgItem(661 + p)->GetSafeHwnd(), text, sizeof text);
            int channel = 0;
            int kbps = 0;
            int stream = 0;
            EXPECT_EQ(std::sscanf(text, "127.0.0.1-%d-%dKbps-S%d", &channel, &kbps, &stream), 3)
                << text;
            EXPECT_EQ(channel, p + 1) << text;
            EXPECT_GT(kbps, 0) << text;
            EXPECT_EQ(stream, 1) << text;
        }
        m_driver->PumpUntilIdle();
        m_engine->SetSelectedPane(selected);
        ASSERT_EQ(m_engine->DrawSelectionFrame(), 1);
        const QImage shot = Screenshot(name);
        PaneLayoutResult layout;
        ASSERT_EQ(m_engine->ComputePaneRects(layout), 1);
        for (int p = 0; p < count; ++p) {
            const CRect r = m_engine->PaneControlRects(layout.panes[p]).picture;
            const devsim::Rgb c = devsim::patternColour(0, p);
            const QRgb got = shot.pixel(r.left + r.Width() / 4, r.top + r.Height() / 4);
            EXPECT_TRUE(Near(got, c.r, c.g, c.b)) << name << " pane " << p << ": " << qRed(got)
                                                  << "," << qGreen(got) << "," << qBlue(got);
        }
        // 0xE7AE70 is blue E7, green AE, red 70.
        const CRect& s = layout.panes[selected];
        for (const QPoint at :
             {QPoint(s.left - 1, s.top + s.Height() / 2), QPoint(s.left + s.Width() / 2, s.top - 1),
              QPoint(s.right, s.top + s.Height() / 3), QPoint(s.left + s.Width() / 3, s.bottom)}) {
            const QRgb got = shot.pixel(at);
            EXPECT_TRUE(Near(got, 0x70, 0xAE, 0xE7, 2))
                << name << " frame at " << at.x() << "," << at.y() << ": " << qRed(got) << ","
                << qGreen(got) << "," << qBlue(got);
        }
    }
};

TEST_F(LiveDevsimTest, VideoInEveryPaneOfSplits9And113WithTheSelectionFrame) {
    ASSERT_EQ(m_engine->SetSplitMode(9), 1);
    for (int p = 0; p < 9; ++p) {
        ASSERT_EQ(m_engine->RealPlay(p, m_login, p, 2, 0), 1) << p;
    }
    CheckSplit(9, 4, "live_split9");
    ASSERT_EQ(m_engine->SetSplitMode(113), 1);
    for (int p = 9; p < 13; ++p) {
        ASSERT_EQ(m_engine->RealPlay(p, m_login, p, 2, 0), 1) << p;
    }
    CheckSplit(113, 0, "live_split113");
    // Panes beyond the split are hidden.
    EXPECT_FALSE(::IsWindowVisible(Pane(13)));
    EXPECT_TRUE(::IsWindowVisible(Pane(12)));
    EXPECT_EQ(m_engine->StopAll(0, 0), 1);
}

TEST_F(LiveDevsimTest, EncryptedStreamShowsItsSecondViewInTheNextPane) {
    // Channel 0 is encrypted (ability 55, command 87) and allows the second
    // view (command 112).
    std::string error;
    ASSERT_TRUE(m_sim->seedRecords(0,
                                   "ability 55 size=156 u8@141=2\n"
                                   "config 87 size=18364 u32@1032=8 u32@1036=3\n"
                                   "config 112 ch=all size=224 u8@136=1\n",
                                   &error))
        << error;
    ASSERT_EQ(m_engine->SetSplitMode(4), 1);
    ASSERT_EQ(m_engine->RealPlay(0, m_login, 0, 2, 0), 1);
    ASSERT_EQ(m_engine->GetPane(1)->streamType, 100);
    ASSERT_TRUE(m_driver->PumpUntil([&] { return PaneHasVideo(0) && PaneHasVideo(1); }, 30000));
    m_driver->PumpUntilIdle();
    const QImage shot = Screenshot("live_second_view");
    const devsim::Rgb c = devsim::patternColour(0, 0);
    for (int pane : {0, 1}) {
        RECT r;
        ::GetWindowRect(Pane(pane), &r);
        POINT at{r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4};
        m_panel.ScreenToClient(&at);
        const QRgb got = shot.pixel(at.x, at.y);
        EXPECT_TRUE(Near(got, c.r, c.g, c.b)) << "pane " << pane;
    }
    // Stopping the main pane stops its second view with it.
    EXPECT_EQ(m_engine->StopRealPlay(0), 1);
    EXPECT_EQ(m_engine->GetPane(1)->channel, -1);
}

int CountFrames(const std::string& path, int* keys, bool* firstIsKey) {
    const orlextest::Bytes bytes = orlextest::readFile(path);
    void* h = YTSP_Init();
    YTSP_InputData(h, bytes.data(), static_cast<int32_t>(bytes.size()));
    int video = 0;
    *keys = 0;
    *firstIsKey = false;
    while (DH_FRAME_INFO* f = YTSP_GetNextFrame(h)) {
        if (f->type != 1) {
            continue;
        }
        if (video == 0) {
            *firstIsKey = f->subType == 0;
        }
        ++video;
        *keys += f->subType == 0;
    }
    YTSP_Free(h);
    return video;
}

TEST_F(LiveDevsimTest, RecordingOfALivePanePlaysInTheLocalPlayer) {
    const std::string records = MediaRoot() + "/rec/";
    m_engine->SetFolders(MediaRoot() + "/snap/", records);
    ASSERT_EQ(m_engine->SetSplitMode(4), 1);
    ASSERT_EQ(m_engine->RealPlay(0, m_login, 0, 2, 0), 1);
    // Started in the middle of a group of pictures.
    ASSERT_TRUE(m_driver->PumpUntil([&] { return Presented(0) >= 5; }, 30000));
    ASSERT_EQ(m_engine->StartRecord(0), 1);
    const int play = m_engine->GetPane(0)->playHandle;
    ASSERT_TRUE(m_driver->PumpUntil(
        [&] {
            const std::string file = m_engine->Recorder().CurrentFile(play);
            int keys = 0;
            bool first = false;
            return !file.empty() && CountFrames(file, &keys, &first) >= 40 && keys >= 2;
        },
        30000));
    const std::string file = m_engine->Recorder().CurrentFile(play);
    ASSERT_EQ(m_engine->StopRecord(0), 1);
    EXPECT_EQ(file.rfind(records, 0), 0u) << file;
    EXPECT_NE(file.find("/127.0.0.1/1/"), std::string::npos) << file;
    int keys = 0;
    bool firstIsKey = false;
    const int frames = CountFrames(file, &keys, &firstIsKey);
    EXPECT_TRUE(firstIsKey);
    ASSERT_GE(frames, 40);
    EXPECT_EQ(m_engine->StopRealPlay(0), 1);

    // The local player shows every frame of the file.
    ASSERT_NE(m_sdk, nullptr);
    ASSERT_EQ(m_sdk->LocalOpenFile(85, file.c_str(), Pane(1)), 1);
    ASSERT_EQ(m_sdk->LocalSetFileEndMsg(85, m_panel.GetSafeHwnd(), kFileEnd), 1);
    for (int i = 0; i < 4; ++i) {
        m_sdk->LocalFast(85);
    }
    ASSERT_TRUE(m_driver->PumpUntil([&] { return m_panel.fileEnds > 0; }, 60000));
    EXPECT_EQ(Presented(1), static_cast<uint64_t>(frames));
    Screenshot("live_recording_played");
    m_sdk->LocalStop(85);
}

}  // namespace
