#pragma once

// The table-driven page harness: a case seeds patterned records in a device,
// opens the page in a configuration window, asserts the page's controls,
// edits them as the user does, saves, and asserts what the device was sent
// (command, channel and the byte offsets that differ from the seeded record),
// the window's progress messages and the boxes shown. A Part's edge cases
// become rows. The device is a HarnessDevice: the in-memory one, or devsim
// through the control's engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "testing/TempDir.h"

namespace pagestest {

// One write the device received.
struct DeviceWrite {
    uint32_t command = 0;
    int channel = 0;
    std::vector<uint8_t> bytes;
};

// The device side of the harness.
class HarnessDevice {
public:
    virtual ~HarnessDevice() = default;
    // The control the window and its pages use (valid while the device lives).
    virtual IPageControl& Control() = 0;
    virtual int Login() const = 0;
    virtual void SeedRecord(uint32_t command, int channel, const std::vector<uint8_t>& bytes) = 0;
    virtual void SeedAbility(int type, const std::vector<uint8_t>& bytes) = 0;
    virtual void SeedState(int type, const std::vector<uint8_t>& bytes) = 0;
    virtual void FailRead(uint32_t command) = 0;
    virtual void FailWrite(uint32_t command) = 0;
    virtual void FailAbility(int type) = 0;
    virtual void FailState(int type) = 0;
    virtual void ClearFaults() = 0;
    // The record the device holds now (empty when none).
    virtual std::vector<uint8_t> Stored(uint32_t command, int channel) = 0;
    // The configuration writes since the last call, oldest first.
    virtual std::vector<DeviceWrite> NewWrites() = 0;

    // ---- The device operations of the system pages ----
    // Since the last call, oldest first: "reset 0x00000010", "export 0", "import".
    virtual std::vector<std::string> NewOperations() { return {}; }
    // The CloseIE codes the pages fired.
    virtual std::vector<int> CloseCodes() { return {}; }
    // The restore of exactly this mask fails; configuration files are refused.
    virtual void FailRestore(int /*mask*/) {}
    virtual void RefuseImport() {}
    // The device clock (CCtl::DeviceTime).
    virtual void SetDeviceClock(const SDK_TIME& /*time*/) {}
    virtual bool DeviceClock(SDK_TIME* /*time*/) { return false; }
    // The disk work modes (128 bytes, 32 u32 words).
    virtual void SeedWorkModes(const std::vector<uint8_t>& /*modes*/) {}
    // The reboots the device was asked for.
    virtual int Reboots() { return 0; }
};

// The in-memory device (FakePageControl); with adapterSizes its writes leave
// at the adapter's record sizes, as they do through the real adapter.
std::unique_ptr<HarnessDevice> MakeMemoryDevice(bool adapterSizes = false);

// What a case checks on a control.
struct Expect {
    enum What { Text, Selection, Checked, Visible, Enabled, Cell } what;
    int control = 0;
    std::string text;  // Text, Cell
    int value = 0;     // Selection, Checked, Visible/Enabled (1/0); Cell: the row
    int column = 0;    // Cell
};
Expect ExpectText(int control, std::string text);
Expect ExpectSelection(int control, int position);
Expect ExpectChecked(int control, bool checked);
Expect ExpectVisible(int control, bool visible);
Expect ExpectEnabled(int control, bool enabled);
Expect ExpectCell(int list, int row, int column, std::string text);

// What a case does as the user.
struct Action {
    enum Kind { Type, Paste, Select, Check, Click, Leave } kind;
    int control = 0;
    std::string text;
    int value = 0;
};
Action TypeInto(int control, std::string text);   // replaces the text, typed key by key
Action PasteInto(int control, std::string text);  // replaces the text in one change
Action SelectItem(int control, int position);
Action SetCheck(int control, bool checked);
Action ClickOn(int control);
Action LeaveControl(int control);  // the focus leaves it (EN_KILLFOCUS)

// A write the case expects: the command, the channel, and the offsets where
// it differs from the record seeded for (command, channel) (none: the same
// bytes; the size must equal the seed's).
struct ExpectedWrite {
    uint32_t command = 0;
    int channel = -1;
    std::vector<int> changed;
    // Compared with zeros of the write's size instead of a seed (operations written as
    // records, such as the disk control record).
    bool fromZero = false;
};

struct PageCase {
    const char* name = "";
    int pageId = 0;
    bool maskMode = false;  // the window's rights mode (the version page's form)
    std::function<void(HarnessDevice&)> seed;
    std::vector<Expect> shown;                       // after the page opened
    std::function<void(CWnd& page)> inspect;         // and whatever the rows cannot say
    std::function<void(HarnessDevice&)> afterOpen;   // device changes before the edits
    std::function<void(HarnessDevice&)> beforeSave;  // and before the save
    std::vector<Action> edits;                       // then these
    std::vector<Expect> edited;                      // checked after the edits
    int saveButton = 0;                              // clicked after the edits (0: no save)
    std::vector<ExpectedWrite> writes;               // the writes of the save, in order
    // The window's WM_CFG_PROGRESS messages of the save (or of the opening
    // without a save), as "code,value".
    std::vector<std::string> progress;
    std::vector<std::string> boxes;  // "caption|text|icon" of the whole case
    std::vector<Expect> afterSave;
    const char* screenshot = nullptr;  // a picture of the window once the page opened
    uint8_t channels = 4;              // byte 52 of the device information
    // Device information bytes (0..52) over the window's own (byte 52: channels above).
    std::vector<std::pair<int, uint8_t>> info;
    // Checks of the device at the end (the operations, the CloseIE codes).
    std::function<void(HarnessDevice&)> check;
    // Runs with the page after the edits (pickers, timers, modal dialogs), before beforeSave.
    std::function<void(CWnd& page)> withPage;
    std::vector<int> answers;  // the answers of the case's Yes/No boxes, in order
};

// Runs cases through one fixture.
class PageHarnessTest : public PagesUiTest {
protected:
    // Runs the case against device (seeded by the case first).
    void Run(const PageCase& c, HarnessDevice& device);
};

// The harness with a temporary documents folder: the default folder of the
// configuration files and the log backups (m_folder) lies under it.
class DocumentsHarnessTest : public PageHarnessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    orlextest::TempDir m_documents;
    std::string m_folder;
};

}  // namespace pagestest
