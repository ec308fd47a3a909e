#include "browserctl/pages/tests/PageHarness.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/tests/FakePageControl.h"

namespace pagestest {

namespace {

// The memory device: FakePageControl with the harness's seeds and journal.
class MemoryDevice : public HarnessDevice {
public:
    IPageControl& Control() override { return m_control; }
    int Login() const override { return 1; }
    void SeedRecord(uint32_t command, int channel, const std::vector<uint8_t>& bytes) override {
        m_control.SetRecord(command, channel, bytes);
    }
    void SeedAbility(int type, const std::vector<uint8_t>& bytes) override {
        m_control.SetAbility(type, bytes);
    }
    void SeedState(int type, const std::vector<uint8_t>& bytes) override {
        m_control.SetState(type, bytes);
    }
    void FailRead(uint32_t command) override { m_control.FailRead(command); }
    void FailWrite(uint32_t command) override { m_control.FailWrite(command); }
    void FailAbility(int type) override { m_control.FailAbility(type); }
    void FailState(int type) override { m_control.FailAbility(type); }
    void ClearFaults() override {
        m_control.ClearFaults();
        m_control.failRestores.clear();
        m_control.refuseImport = false;
        m_control.failTime = false;
        m_control.failDiskState = false;
    }
    std::vector<uint8_t> Stored(uint32_t command, int channel) override {
        const std::vector<uint8_t>* r = m_control.Record(command, channel);
        return r ? *r : std::vector<uint8_t>();
    }
    int Reboots() override { return static_cast<int>(m_control.CallsOf("reboot").size()); }
    std::vector<DeviceWrite> NewWrites() override {
        std::vector<DeviceWrite> out;
        for (; m_seen < m_control.calls.size(); ++m_seen) {
            const DeviceCall& c = m_control.calls[m_seen];
            if (c.what == "set") {
                out.push_back(DeviceWrite{c.id, c.channel, c.bytes});
            }
        }
        return out;
    }

    FakePageControl& Fake() { return m_control; }

    std::vector<std::string> NewOperations() override {
        std::vector<std::string> out;
        for (; m_operationsSeen < m_control.calls.size(); ++m_operationsSeen) {
            const DeviceCall& c = m_control.calls[m_operationsSeen];
            char text[32];
            if (c.what == "restore") {
                std::snprintf(text, sizeof text, "reset 0x%08X", c.id);
                out.push_back(text);
            } else if (c.what == "export") {
                out.push_back("export " + std::to_string(c.id));
            } else if (c.what == "import") {
                out.push_back("import");
            } else if (c.what == "time-set") {
                out.push_back("set-time");
            } else if (c.what == "disk-control") {
                std::string words = "disk-control " + std::to_string(c.id);
                for (size_t i = 0; i + 3 < c.bytes.size(); i += 4) {
                    words += " " + std::to_string(ORLEX::Bytes::loadLE32(&c.bytes[i]));
                }
                out.push_back(words);
            }
        }
        return out;
    }
    std::vector<int> CloseCodes() override { return m_control.closedWith; }
    void FailRestore(int mask) override { m_control.failRestores.insert(mask); }
    void RefuseImport() override { m_control.refuseImport = true; }
    void SetDeviceClock(const SDK_TIME& time) override { m_control.clock = time; }
    void SeedWorkModes(const std::vector<uint8_t>& modes) override { m_control.workModes = modes; }
    bool DeviceClock(SDK_TIME* time) override {
        *time = m_control.clock;
        return true;
    }

private:
    FakePageControl m_control;
    size_t m_seen = 0;
    size_t m_operationsSeen = 0;
};

// The window with its progress messages recorded.
class CRecordingConfig : public CDlgConfig {
public:
    std::vector<std::string> progress;

protected:
    LRESULT OnRecordedProgress(WPARAM code, LPARAM value) {
        progress.push_back(std::to_string(static_cast<int>(code)) + "," +
                           std::to_string(static_cast<int>(value)));
        return OnProgress(code, value);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingConfig, CDlgConfig)
ON_MESSAGE(WM_CFG_PROGRESS, &CRecordingConfig::OnRecordedProgress)
END_MESSAGE_MAP()

std::string Describe(const Expect& e) {
    static const char* kNames[] = {"text", "selection", "checked", "visible", "enabled", "cell"};
    return std::string(kNames[e.what]) + " of " + std::to_string(e.control) +
           (e.what == Expect::Cell ? " row " + std::to_string(e.value) : std::string());
}

}  // namespace

std::unique_ptr<HarnessDevice> MakeMemoryDevice(bool adapterSizes) {
    auto device = std::make_unique<MemoryDevice>();
    device->Fake().adapterSizes = adapterSizes;
    return device;
}

Expect ExpectText(int control, std::string text) {
    return Expect{Expect::Text, control, std::move(text), 0, 0};
}
Expect ExpectSelection(int control, int position) {
    return Expect{Expect::Selection, control, "", position, 0};
}
Expect ExpectChecked(int control, bool checked) {
    return Expect{Expect::Checked, control, "", checked ? 1 : 0, 0};
}
Expect ExpectVisible(int control, bool visible) {
    return Expect{Expect::Visible, control, "", visible ? 1 : 0, 0};
}
Expect ExpectEnabled(int control, bool enabled) {
    return Expect{Expect::Enabled, control, "", enabled ? 1 : 0, 0};
}
Expect ExpectCell(int list, int row, int column, std::string text) {
    return Expect{Expect::Cell, list, std::move(text), row, column};
}
Action TypeInto(int control, std::string text) {
    return Action{Action::Type, control, std::move(text), 0};
}
Action PasteInto(int control, std::string text) {
    return Action{Action::Paste, control, std::move(text), 0};
}
Action SelectItem(int control, int position) {
    return Action{Action::Select, control, "", position};
}
Action SetCheck(int control, bool checked) {
    return Action{Action::Check, control, "", checked ? 1 : 0};
}
Action ClickOn(int control) {
    return Action{Action::Click, control, "", 0};
}
Action LeaveControl(int control) {
    return Action{Action::Leave, control, "", 0};
}

void PageHarnessTest::Run(const PageCase& c, HarnessDevice& device) {
    SCOPED_TRACE(c.name);
    driver.Prompter().Clear();
    for (int answer : c.answers) {
        driver.Prompter().Answer(answer);
    }
    if (c.seed) {
        c.seed(device);
    }
    // The seeds the writes are compared with.
    std::map<std::pair<uint32_t, int>, std::vector<uint8_t>> seeds;
    for (const ExpectedWrite& w : c.writes) {
        seeds[{w.command, w.channel}] = device.Stored(w.command, w.channel);
    }

    CRecordingConfig window;
    window.SetLogin(device.Login());
    uint8_t info[53] = {};
    info[52] = c.channels;
    for (auto [at, value] : c.info) {
        info[at] = value;
    }
    window.SetDeviceInfo(info);
    window.SetControl(&device.Control());
    // Rights that open no first page: the case's page is the first shown.
    if (c.maskMode) {
        uint8_t rights[32] = {};
        rights[12] = 0x01;
        window.SetMaskMode(rights);
    } else {
        window.SetNameMode("admin", {});
    }
    ASSERT_TRUE(driver.OpenModeless(window, CDlgConfig::IDD));
    window.progress.clear();
    device.NewWrites();
    device.NewOperations();
    window.ShowPage(c.pageId);
    driver.PumpUntilIdle();  // the start message
    ASSERT_EQ(window.CurrentPageId(), c.pageId);
    CWnd& page = *window.CurrentPage();

    auto check = [&](const std::vector<Expect>& expects) {
        for (const Expect& e : expects) {
            SCOPED_TRACE(Describe(e));
            switch (e.what) {
                case Expect::Text:
                    EXPECT_EQ(Text(page, e.control), e.text);
                    break;
                case Expect::Selection:
                    EXPECT_EQ(mfc::CUiDriver::ComboSelection(page, e.control), e.value);
                    break;
                case Expect::Checked:
                    EXPECT_EQ(mfc::CUiDriver::CheckState(page, e.control), e.value);
                    break;
                case Expect::Visible:
                    EXPECT_EQ(mfc::CUiDriver::IsVisible(page, e.control), e.value != 0);
                    break;
                case Expect::Enabled:
                    EXPECT_EQ(mfc::CUiDriver::IsEnabled(page, e.control), e.value != 0);
                    break;
                case Expect::Cell: {
                    auto* list = static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, e.control));
                    ASSERT_NE(list, nullptr);
                    EXPECT_EQ(list->GetItemText(e.value, e.column).str(), e.text);
                    break;
                }
            }
        }
    };
    check(c.shown);
    if (c.inspect) {
        c.inspect(page);
    }
    if (c.screenshot) {
        Screenshot(window, c.screenshot);
    }
    if (c.afterOpen) {
        c.afterOpen(device);
    }
    for (const Action& a : c.edits) {
        switch (a.kind) {
            case Action::Type:
                mfc::CUiDriver::Item(page, a.control)->SetWindowText("");
                EXPECT_TRUE(driver.Type(page, a.control, a.text)) << a.control;
                break;
            case Action::Paste:
                mfc::CUiDriver::Item(page, a.control)->SetWindowText(a.text.c_str());
                break;
            case Action::Select:
                EXPECT_TRUE(driver.SelectCombo(page, a.control, a.value)) << a.control;
                break;
            case Action::Check:
                EXPECT_TRUE(driver.Check(page, a.control, a.value)) << a.control;
                break;
            case Action::Click:
                EXPECT_TRUE(driver.Click(page, a.control)) << a.control;
                break;
            case Action::Leave:
                EXPECT_TRUE(driver.Focus(page, a.control) && driver.KillFocus(page, a.control))
                    << a.control;
                break;
        }
    }
    check(c.edited);
    if (c.withPage) {
        c.withPage(page);
    }
    if (c.beforeSave) {
        c.beforeSave(device);
    }
    if (c.saveButton != 0) {
        window.progress.clear();
        EXPECT_TRUE(driver.Click(page, c.saveButton));
        driver.PumpUntilIdle();
    }
    std::vector<DeviceWrite> writes = device.NewWrites();
    ASSERT_EQ(writes.size(), c.writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        const ExpectedWrite& w = c.writes[i];
        SCOPED_TRACE(testing::Message() << "write " << i << " of command " << w.command);
        EXPECT_EQ(writes[i].command, w.command);
        EXPECT_EQ(writes[i].channel, w.channel);
        const std::vector<uint8_t> base = w.fromZero
                                              ? std::vector<uint8_t>(writes[i].bytes.size(), 0)
                                              : seeds[{w.command, w.channel}];
        EXPECT_EQ(Diff(base, writes[i].bytes), w.changed);
    }
    if (!c.progress.empty()) {
        EXPECT_EQ(window.progress, c.progress);
    }
    check(c.afterSave);
    EXPECT_EQ(Prompts(), c.boxes);
    if (c.check) {
        c.check(device);
    }
    window.DestroyWindow();
}

void DocumentsHarnessTest::SetUp() {
    PageHarnessTest::SetUp();
    ::setenv("XDG_DOCUMENTS_DIR", m_documents.path().c_str(), 1);
    m_folder = m_documents.path() + "/orlex/browserctl";
}

void DocumentsHarnessTest::TearDown() {
    ::unsetenv("XDG_DOCUMENTS_DIR");
    PageHarnessTest::TearDown();
}

}  // namespace pagestest
