// Music uploads from the broadcast-music page to devsim's receiver, each test
// in network namespaces of its own: the device's namespace holds its address
// and the fallback 192.168.3.1 on one interface, the page runs in the station
// namespace across a veth pair; nothing leaves them. The chunks and the bar's
// positions, the file list afterwards, an empty file, the fallback answering
// alone, neither answering, every receiver fault, a second upload during the
// first, long names in the ANSI code page and files refused before anything
// is sent. Also under ThreadSanitizer.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/CConfigApplication.h"
#include "browserctl/pages/alarm/CDlgMusic.h"
#include "browserctl/pages/alarm/MusicRecords.h"
#include "browserctl/pages/frame/CDlgProcess.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CListCtrl.h"
#include "testing/Files.h"
#include "testing/NetnsLab.h"
#include "testing/OwnNamespace.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"
#include "tools/devsim/SimOptions.h"
#include "tools/devsim/Simulator.h"

namespace {

using namespace pagestest;
using namespace pages::music;
using Page = CDlgMusic;

constexpr const char* kFallback = "192.168.3.1";
constexpr const char* kSaved = "strTishi|SaveSucess|64";
constexpr const char* kFailed = "strTishi|SaveFail|48";
constexpr const char* kFilePrompt = "||0";  // the open-file dialog

// An MP3 of size bytes: an ID3 tag, then bytes that vary.
std::string Mp3(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    }
    std::memcpy(data.data(), "ID3", std::min<size_t>(3, size));
    return data;
}

std::string Fnv(const std::string& data) {
    uint32_t h = 2166136261u;
    for (unsigned char c : data) {
        h = (h ^ c) * 16777619u;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", h);
    return text;
}

// The lab: the station (this thread), the device's namespace with its address, an
// address nothing listens on (10.99.1.1) and the fallback; devsim's music profile there,
// its receiver on port 60007 of the device's address and of the fallback.
class MusicUploadTest : public PageHarnessTest {
protected:
    bool MakeLab() {
        m_app = std::make_unique<ORLEX::CConfigApplication>();
        m_app->set("music.timeoutMs", "1000");
        m_lab = std::make_unique<orlextest::NetnsLab>(1);
        if (!m_lab->ok() || !m_lab->addDeviceAddrs(0, 1) ||
            !orlextest::NetnsLab::sh("ip netns exec " + m_lab->deviceNs(0) + " ip addr add " +
                                     kFallback + "/24 dev eth0") ||
            !orlextest::NetnsLab::sh(std::string("ip route add ") + kFallback + "/32 dev cbr0")) {
            return false;
        }
        DevsimPlace place;
        place.address = orlextest::NetnsLab::deviceAddr(0);
        place.options = [](devsim::SimOptions& o) {
            o.musicPort = 60007;
            o.musicAddrs = {kFallback};
        };
        place.start = [this](const std::function<bool()>& start) {
            bool ok = false;
            m_lab->runInDevice(0, [&] { ok = start(); }).join();
            return ok;
        };
        m_device = std::make_unique<DevsimDevice>("profile=recorder,music", Host().GetSafeHwnd(),
                                                  false, place);
        return m_device->ok();
    }
    void TearDown() override {
        m_device.reset();
        m_lab.reset();
        m_app.reset();
        PageHarnessTest::TearDown();
    }

    // The receiver's journal lines since the last call, once every session it took has
    // ended (at most 10 s); without the connections and their ends (both workers may
    // reach the one receiver: the one that loses the race closes as "music-idle").
    std::vector<std::string> MusicLines(bool connections = false) {
        std::vector<std::string> lines;
        int open = 0;
        orlextest::waitFor(
            [&] {
                for (const std::string& line : m_device->NewRequests()) {
                    if (line.rfind("music-", 0) != 0) {
                        continue;
                    }
                    open += line.rfind("music-connect", 0) == 0 ? 1 : 0;
                    open -= line == "music-end" ? 1 : 0;
                    lines.push_back(line);
                }
                return open == 0;
            },
            10000);
        EXPECT_EQ(open, 0) << "a receiver session did not end";
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            const bool connection =
                line.rfind("music-connect", 0) == 0 || line == "music-idle" || line == "music-end";
            if (connections || !connection) {
                out.push_back(line);
            }
        }
        return out;
    }

    // Uploads file (its contents written to a file of that name) through the page:
    // chooses it in the file dialog and waits for the popup to close itself.
    // expectPopup: false for a file refused before any connection.
    PageCase Upload(const char* name, const std::string& fileName, const std::string& data,
                    bool expectPopup, std::function<void(CWnd&)> during = nullptr) {
        PageCase c;
        c.name = name;
        c.pageId = Page::kPageId;
        const std::string path = m_files.path() + "/" + fileName;
        EXPECT_TRUE(orlextest::writeFile(path, data)) << path;
        c.withPage = [this, path, expectPopup, during](CWnd& page) {
            driver.Prompter().Answer(IDOK, path);
            if (expectPopup) {
                driver.ExpectModal(CDlgProcess::IDD, [this, during](CDialog& popup) {
                    if (during) {
                        during(popup);
                    }
                    EXPECT_TRUE(driver.PumpUntil([&] { return !popup.IsModal(); }, 20000));
                });
            }
            EXPECT_TRUE(driver.Click(page, Page::kUpload));
            driver.PumpUntilIdle();
            EXPECT_FALSE(MusicUpload::Busy());
        };
        return c;
    }

    static std::vector<std::string> ShownFiles(CWnd& page) {
        auto* list = static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, Page::kFileList));
        std::vector<std::string> names;
        for (int i = 0; i < list->GetItemCount(); ++i) {
            names.push_back(list->GetItemText(i, 0).str());
        }
        return names;
    }

    std::unique_ptr<ORLEX::CConfigApplication> m_app;
    std::unique_ptr<orlextest::NetnsLab> m_lab;
    std::unique_ptr<DevsimDevice> m_device;
    orlextest::TempDir m_files;
};

TEST_F(MusicUploadTest, FilesArriveInChunksAndJoinTheList) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Network);
        return;
    }
    ASSERT_TRUE(MakeLab());
    const std::string song = Mp3(10000);
    MusicLines();
    {
        PageCase c = Upload("10000 bytes", "song.mp3", song, true);
        c.boxes = {kFilePrompt, kSaved};
        c.afterSave = {ExpectCell(Page::kFileList, 3, 0, "song.mp3")};
        auto after = c.withPage;
        c.withPage = [this, after](CWnd& page) {
            after(page);
            const MusicUpload* upload = static_cast<CDlgMusic&>(page).LastUpload();
            ASSERT_NE(upload, nullptr);
            EXPECT_EQ(upload->Chunks(), (std::vector<size_t>{4096, 4096, 1808}));
            EXPECT_EQ(upload->Positions(), (std::vector<int>{40, 81, 100}));
            Screenshot(*page.GetParent(), "music_page_uploaded");
        };
        Run(c, *m_device);
        EXPECT_EQ(MusicLines(), (std::vector<std::string>{
                                    "music-header1 size=10000 namelen=8 name=song.mp3",
                                    "music-header2 size=10000 namelen=8 name=song.mp3",
                                    "music-file size=10000 digest=" + Fnv(song) + " stored=1"}));
    }
    {
        // An empty file: both headers, no data.
        PageCase c = Upload("0 bytes", "empty.mp3", std::string(), true);
        c.boxes = {kFilePrompt, kSaved};
        c.withPage = [inner = c.withPage](CWnd& page) {
            inner(page);
            EXPECT_TRUE(static_cast<CDlgMusic&>(page).LastUpload()->Chunks().empty());
            EXPECT_EQ(ShownFiles(page).back(), "empty.mp3");
        };
        Run(c, *m_device);
        EXPECT_EQ(MusicLines(),
                  (std::vector<std::string>{"music-header1 size=0 namelen=9 name=empty.mp3",
                                            "music-header2 size=0 namelen=9 name=empty.mp3",
                                            "music-file size=0 digest=811c9dc5 stored=1"}));
    }
    {
        // Names longer than the field: cut to 127 bytes (ASCII) and at a character
        // boundary of the ANSI code page (GBK: 63 characters of two bytes), the terminator
        // kept (the receiver refuses a field without one).
        const std::string ascii(200, 'a');
        std::string chinese;
        for (int i = 0; i < 80; ++i) {
            chinese += "歌";
        }
        struct Name {
            std::string file;
            int length;
        };
        for (const Name& n : {Name{ascii + ".mp3", 127}, Name{chinese + ".mp3", 126}}) {
            PageCase c = Upload("a long name", n.file, Mp3(100), true);
            c.boxes = {kFilePrompt, kSaved};
            Run(c, *m_device);
            const std::vector<std::string> lines = MusicLines();
            ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
            EXPECT_NE(lines[1].find(" namelen=" + std::to_string(n.length) + " "),
                      std::string::npos)
                << lines[1];
            EXPECT_NE(lines[2].find("stored=1"), std::string::npos) << lines[2];
        }
    }
    {
        // A full list (16 files): the device refuses after the first header.
        std::vector<uint8_t> list(kListBytes, 0);
        for (int k = 0; k < kFiles; ++k) {
            const std::string name = "f" + std::to_string(k) + ".mp3";
            std::memcpy(list.data() + kNamesAt + kNameBytes * k, name.data(), name.size());
        }
        m_device->SeedRecord(kListCommand, -1, list);
        PageCase c = Upload("a full list", "one-more.mp3", Mp3(100), true);
        c.boxes = {kFilePrompt, kFailed};
        c.afterSave = {ExpectCell(Page::kFileList, 15, 0, "f15.mp3")};
        Run(c, *m_device);
        const std::vector<std::string> lines = MusicLines();
        ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[1], "music-refused full");
    }
    {
        // Refused before connecting: not an MP3, not a regular file.
        PageCase c = Upload("not an MP3", "notes.mp3", "plain text, not audio", false);
        c.boxes = {kFilePrompt, "strTishi|musicBadFile|48"};
        Run(c, *m_device);
        PageCase d = Upload("a folder", "folder.mp3", std::string(), false);
        ::unlink((m_files.path() + "/folder.mp3").c_str());
        ::mkdir((m_files.path() + "/folder.mp3").c_str(), 0700);
        d.boxes = {kFilePrompt, "strTishi|musicBadFile|48"};
        Run(d, *m_device);
        EXPECT_TRUE(MusicLines().empty());
    }
}

TEST_F(MusicUploadTest, FallbackFailuresAndASecondUpload) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Network);
        return;
    }
    ASSERT_TRUE(MakeLab());
    const std::string song = Mp3(10000);
    {
        // The device's address (as command 81 gives it) has no receiver: the fallback takes it.
        std::vector<uint8_t> network(Page::kNetworkBytes, 0);
        const std::string other = orlextest::NetnsLab::extraDeviceAddr(0);
        std::memcpy(network.data() + Page::kAddressAt, other.data(), other.size());
        m_device->SeedRecord(Page::kNetworkCommand, -1, network);
        MusicLines();
        PageCase c = Upload("the fallback alone", "song.mp3", song, true);
        c.boxes = {kFilePrompt, kSaved};
        Run(c, *m_device);
        const std::vector<std::string> lines = MusicLines(true);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), std::string("music-connect at=") + kFallback + ":60007");
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) {
                                   return l.rfind("music-file", 0) == 0 &&
                                          l.find("stored=1") != std::string::npos;
                               }),
                  lines.end());
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("music-connect", 0) == 0; }),
            1);
        // Without a fallback setting nothing answers.
        m_app->set("music.fallbackAddress", "");
        PageCase d = Upload("no fallback", "song.mp3", song, true);
        d.boxes = {kFilePrompt, kFailed};
        Run(d, *m_device);
        EXPECT_TRUE(MusicLines().empty());
        m_app->set("music.fallbackAddress", kFallback);
        network.assign(Page::kNetworkBytes, 0);
        const std::string own = orlextest::NetnsLab::deviceAddr(0);
        std::memcpy(network.data() + Page::kAddressAt, own.data(), own.size());
        m_device->SeedRecord(Page::kNetworkCommand, -1, network);
    }
    {
        // A second upload while the first waits for its answer: refused by the busy flag
        // before it sends anything; it closes its own popup only.
        m_app->set("music.timeoutMs", "2000");
        std::string error;
        ASSERT_TRUE(m_device->Simulator().faults().replace({"music-stall"}, &error)) << error;
        MusicLines();
        const std::string path = m_files.path() + "/second.mp3";
        ASSERT_TRUE(orlextest::writeFile(path, song));
        UploadResult second = UploadResult::Uploaded;
        PageCase c = Upload("a second upload", "song.mp3", song, true, [&](CWnd& firstPopup) {
            EXPECT_TRUE(driver.PumpUntil([] { return MusicUpload::Busy(); }, 5000));
            MusicUpload upload(UploadSettings::FromConfig());
            ASSERT_EQ(upload.Open(path), FileCheck::Ok);
            CDlgProcess popup;
            ASSERT_TRUE(driver.OpenModeless(popup, CDlgProcess::IDD, &Host()));
            const HWND shown = popup.GetSafeHwnd();
            upload.Start(shown, popup.m_progress.GetSafeHwnd(),
                         {orlextest::NetnsLab::deviceAddr(0), kFallback});
            EXPECT_TRUE(driver.PumpUntil(
                [&] { return !::IsWindow(shown) || !::IsWindowVisible(shown); }, 5000));
            second = upload.Finish();
            EXPECT_TRUE(upload.Chunks().empty());
            EXPECT_TRUE(firstPopup.IsWindowVisible());
            EXPECT_TRUE(MusicUpload::Busy());
        });
        c.boxes = {kFilePrompt, kFailed};
        Run(c, *m_device);
        EXPECT_EQ(second, UploadResult::Refused);
        const std::vector<std::string> lines = MusicLines(true);
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("music-header1", 0) == 0; }),
            1);
        // The second upload's connections sent nothing.
        EXPECT_GE(std::count(lines.begin(), lines.end(), "music-idle"), 2);
        m_app->set("music.timeoutMs", "1000");
    }
    {
        // Neither address answers, and each receiver fault: the popup closes, the flag is
        // free, the failure is told.
        struct Fault {
            const char* fault;
            std::string data;
            const char* last;
        };
        const Fault faults[] = {
            {"music-close-header1", song, "music-header1"},
            {"music-stall", song, "music-header1"},
            {"music-close-data=5000", Mp3(4 << 20), "music-closed at=data bytes=5000"},
            {"music-refuse", song, nullptr},
        };
        for (const Fault& f : faults) {
            SCOPED_TRACE(f.fault);
            std::string error;
            ASSERT_TRUE(m_device->Simulator().faults().replace({f.fault}, &error)) << error;
            PageCase c = Upload(f.fault, "song.mp3", f.data, true);
            c.boxes = {kFilePrompt, kFailed};
            Run(c, *m_device);
            const std::vector<std::string> lines = MusicLines();
            if (f.last == nullptr) {
                EXPECT_TRUE(lines.empty());
            } else {
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back().rfind(f.last, 0), 0u) << lines.back();
            }
        }
        std::string error;
        ASSERT_TRUE(m_device->Simulator().faults().replace({}, &error)) << error;
    }
}

}  // namespace
