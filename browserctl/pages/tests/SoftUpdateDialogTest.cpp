// The firmware upgrade dialog on devsim: a file handed in is checked, confirmed
// and sent at once and the dialog ends with OK and CloseIE(4), devsim holding the
// file's SHA-256; a chosen file that fails the checks ("All Files" included) or
// a No sends nothing; Enter does nothing; Stop while the device writes shows
// text 173 and the upgrade goes on; 31 silent ticks end it with text 251.
// The look in both modes and both languages: the band-coloured background,
// grey edits and statics with red status texts, and with a file handed in the
// grey panel, grey kit buttons and dragging by the background.

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <QImage>

#include <string>

#include "browserctl/core/CCtl.h"
#include "browserctl/pages/system/CDlgSoftUpdate.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CProgressCtrl.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"
#include "tools/devsim/SimDevice.h"
#include "tools/devsim/Simulator.h"

namespace {

using namespace pagestest;

constexpr int kChoose = 643, kStart = 644, kStop = 645, kProgress = 646, kPath = 647, kStatus = 648,
              kPercent = 649;

std::string Firmware() {
    std::string data(150000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>((i * 13 + 5) & 0xFF);
    }
    data[0] = 'K';
    data[1] = 'Q';
    return data;
}

class SoftUpdateDialogTest : public PagesUiTest {
protected:
    void SetUp() override {
        PagesUiTest::SetUp();
        m_file = m_dir.path() + "/fw.ufg";
        m_data = Firmware();
        ASSERT_TRUE(orlextest::writeFile(m_file, m_data));
        m_device = std::make_unique<DevsimDevice>("channels=4 profile=recorder,mask-rights",
                                                  Host().GetSafeHwnd());
        ASSERT_TRUE(m_device->ok());
        m_dlg.SetLogin(m_device->Login());
        m_dlg.SetControl(&m_device->Control());
    }
    void TearDown() override {
        m_device.reset();
        PagesUiTest::TearDown();
    }

    // Pumps the dialog's posts until pred holds (bounded).
    bool Until(const std::function<bool()>& pred) {
        return orlextest::waitFor(
            [&] {
                driver.PumpUntilIdle();
                return pred();
            },
            20000);
    }
    void Faults(const std::vector<std::string>& faults) {
        std::string error;
        EXPECT_TRUE(m_device->Simulator().faults().replace(faults, &error)) << error;
    }
    std::string StoredSha() {
        std::lock_guard<std::mutex> lock(m_device->Simulator().device(0).mutex);
        return m_device->Simulator().device(0).lastUpgradeSha256;
    }
    static int Position(CDialog& d) {
        return static_cast<CProgressCtrl*>(mfc::CUiDriver::Item(d, kProgress))->GetPos();
    }

    orlextest::TempDir m_dir;
    std::string m_file;
    std::string m_data;
    std::unique_ptr<DevsimDevice> m_device;
    CDlgSoftUpdate m_dlg;
};

TEST_F(SoftUpdateDialogTest, AFileHandedInIsSentAtOnce) {
    m_dlg.SetPath(m_file);
    driver.Prompter().Answer(IDYES);
    driver.Prompter().Answer(IDOK);
    bool shot = false;
    const INT_PTR r = driver.RunModal(m_dlg, [&](CDialog& d) {
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, kStart));
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, kChoose));
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, kStop));
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, kStatus));
        EXPECT_TRUE(Until([&] {
            if (!shot && m_dlg.Writing()) {
                Screenshot(d, "upgrade_dialog_file_handed_in");
                EXPECT_EQ(Text(d, kStatus), "T174:");
                shot = true;
            }
            return !d.IsModal();
        }));
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"|T172|0", "|T250|0"}));
    EXPECT_EQ(m_device->CloseCodes(), std::vector<int>{4});
    Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
    sha.update(m_data.data(), m_data.size());
    EXPECT_EQ(StoredSha(), Poco::DigestEngine::digestToHex(sha.digest()));
}

TEST_F(SoftUpdateDialogTest, ChosenFilesAreCheckedAndConfirmed) {
    const std::string other = m_dir.path() + "/fw.bin";  // "All Files" lets any name through
    ASSERT_TRUE(orlextest::writeFile(other, m_data));
    driver.Prompter().Answer(IDOK, other);
    driver.Prompter().Answer(IDOK);  // 339
    driver.Prompter().Answer(IDOK, m_file);
    driver.Prompter().Answer(IDNO);  // 172
    const INT_PTR r = driver.RunModal(m_dlg, [&](CDialog& d) {
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, kStart));
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, kStop));
        EXPECT_TRUE(driver.Click(d, kChoose));
        EXPECT_TRUE(driver.Click(d, kStart));
        EXPECT_TRUE(driver.Click(d, kChoose));
        EXPECT_TRUE(driver.Click(d, kStart));
        EXPECT_FALSE(m_dlg.Running());
        d.SendMessage(WM_COMMAND, IDOK);  // Enter
        EXPECT_TRUE(d.IsModal());
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"||0", "|T339|0", "||0", "|T172|0"}));
    EXPECT_TRUE(StoredSha().empty());
}

TEST_F(SoftUpdateDialogTest, StopWhileWritingAndASilentDevice) {
    Faults({"sdk-upgrade-stall=40@0"});
    m_dlg.SetPath(m_file);
    driver.Prompter().Answer(IDYES);  // 172
    driver.Prompter().Answer(IDOK);   // 173
    driver.Prompter().Answer(IDOK);   // 251
    const INT_PTR r = driver.RunModal(m_dlg, [&](CDialog& d) {
        ASSERT_TRUE(Until([&] { return Position(d) == 30; }));
        EXPECT_EQ(Text(d, kPercent), "30%");
        EXPECT_TRUE(driver.Click(d, kStop));
        EXPECT_TRUE(d.IsModal());
        EXPECT_TRUE(m_dlg.Running());
        for (int tick = 0; tick <= CDlgSoftUpdate::kStallTicks && d.IsModal(); ++tick) {
            EXPECT_TRUE(driver.FireTimer(d, CDlgSoftUpdate::kStallTimer));
        }
        EXPECT_FALSE(d.IsModal());
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"|T172|0", "|T173|0", "|T251|0"}));
    EXPECT_TRUE(m_device->CloseCodes().empty());
}

TEST_F(SoftUpdateDialogTest, ARefusedStartEndsTheDialog) {
    Faults({"sdk-upgrade-refuse@0"});
    m_dlg.SetPath(m_file);
    driver.Prompter().Answer(IDYES);
    driver.Prompter().Answer(IDOK);
    const INT_PTR r = driver.RunModal(m_dlg, [&](CDialog& d) { EXPECT_FALSE(d.IsModal()); });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"|T172|0", "|T251|0"}));
}

namespace look {

// The pixels of the dialog that show its look.
struct Look {
    std::string band;        // top left, in the band
    std::string lowerLeft;   // background below the band
    std::string pathEdit;    // inside the path edit, right of its text
    std::string stopButton;  // inside the Stop button
    int redStatus = 0;       // red pixels of the status text
};

Look LookOf(CDialog& d, const std::string& png) {
    Look look;
    QImage picture(QString::fromStdString(png));
    if (picture.isNull()) {
        ADD_FAILURE() << png;
        return look;
    }
    auto colourIn = [&](int id, int dx, int dy) {
        CRect r;
        mfc::CUiDriver::Item(d, id)->GetWindowRect(&r);
        d.ScreenToClient(&r);
        return picture.pixelColor(dx < 0 ? r.right + dx : r.left + dx, r.top + dy)
            .name()
            .toStdString();
    };
    look.band = picture.pixelColor(3, 3).name().toStdString();
    look.lowerLeft = picture.pixelColor(3, picture.height() - 4).name().toStdString();
    look.pathEdit = colourIn(kPath, -6, 6);
    look.stopButton = colourIn(kStop, 4, 4);
    CRect status;
    mfc::CUiDriver::Item(d, kStatus)->GetWindowRect(&status);
    d.ScreenToClient(&status);
    for (int y = status.top; y < status.bottom; ++y) {
        for (int x = status.left; x < status.right; ++x) {
            const QColor c = picture.pixelColor(x, y);
            look.redStatus += c.red() > 180 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
        }
    }
    return look;
}

}  // namespace look

TEST_F(SoftUpdateDialogTest, TheLookInBothModesAndLanguages) {
    DevsimDevice real("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(real.ok());
    std::string error;
    ASSERT_TRUE(real.Simulator().faults().replace({"sdk-upgrade-stall=40@0"}, &error)) << error;
    const std::string band = "#476781", grey = "#b4b4b4", kitGrey = "#cccccc";
    struct Case {
        int language;
        bool handedIn;
        const char* picture;
        const char* status;  // text 174 and ":" while the device writes
    } cases[] = {
        {0, true, "upgrade_dialog_look_chs", "设备升级进度:"},
        {1, true, "upgrade_dialog_look_eng", nullptr},
        {0, false, "upgrade_dialog_choose_chs", nullptr},
        {1, false, "upgrade_dialog_choose_eng", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        real.Engine().LoadLanguage(c.language);
        CDlgSoftUpdate dlg;
        dlg.SetLogin(real.Login());
        dlg.SetControl(&real.Control());
        if (c.handedIn) {
            dlg.SetPath(m_file);
            driver.Prompter().Answer(IDYES);  // 172
            driver.Prompter().Answer(IDOK);   // 251 after the silent ticks
        }
        driver.RunModal(dlg, [&](CDialog& d) {
            if (c.handedIn) {
                ASSERT_TRUE(Until([&] { return Position(d) == 30; }));
                const std::string status = Text(d, kStatus);
                EXPECT_EQ(status,
                          c.status ? c.status : real.Control().GetLangTextById(174).str() + ":");
            }
            Screenshot(d, c.picture);
            const look::Look seen =
                look::LookOf(d, std::string(PAGES_SCREENSHOT_DIR) + "/" + c.picture + ".png");
            EXPECT_EQ(seen.band, band);
            EXPECT_EQ(seen.lowerLeft, c.handedIn ? grey : band);
            EXPECT_EQ(seen.pathEdit, grey);
            if (c.handedIn) {
                EXPECT_EQ(seen.stopButton, kitGrey);
                EXPECT_GT(seen.redStatus, 10);
            }
            // A press on the background moves the window only with a file handed in.
            CRect before, after;
            d.GetWindowRect(&before);
            EXPECT_TRUE(driver.Drag(d, CPoint(3, 3), CPoint(53, 23)));
            d.GetWindowRect(&after);
            EXPECT_EQ(after.left - before.left, c.handedIn ? 50 : 0);
            EXPECT_EQ(after.top - before.top, c.handedIn ? 20 : 0);
            for (int tick = 0; tick <= CDlgSoftUpdate::kStallTicks && d.IsModal(); ++tick) {
                driver.FireTimer(d, CDlgSoftUpdate::kStallTimer);
            }
            if (d.IsModal()) {
                d.SendMessage(WM_COMMAND, IDCANCEL);
            }
        });
    }
    EXPECT_TRUE(driver.Failures().empty());
}

}  // namespace
