#pragma once

// The page description: what a configuration page reads, shows and writes, as
// constexpr tables, one description per page class (browserctl/pages/README.md
// explains the format with the auto-maintenance page as the worked example).
// The runners (CFixedCfgPage, CDescribedCfgPage) carry a description out;
// DescriptionCheck.h proves at compile time that every field lies inside its
// record and that every table refers to things that exist.
//
// A description is built from small value types through builder functions,
// so a table reads like the page's own tables:
//
//   constexpr pages::RecordSpec kRecords[] = {
//       pages::AdapterRecord("maintenance", 10, 20),
//       pages::Ability("decoder", 41, 24),
//   };
//   constexpr pages::Binding kBindings[] = {
//       pages::ComboPosition(633, pages::U8(kMaintenance, 4)),
//   };
//
// Predicates (record conditions, control rules, validations) are plain
// functions of the page's facts (PageFacts.h).

#include <cstddef>
#include <cstdint>

#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/tagCfgFieldBind.h"

namespace pages {

class PageFacts;
using Predicate = bool (*)(const PageFacts&);

// A read-only run of a constexpr table.
template <typename T>
struct Span {
    const T* data = nullptr;
    int count = 0;
    constexpr Span() = default;
    template <size_t N>
    constexpr Span(const T (&array)[N]) : data(array), count(static_cast<int>(N)) {}  // NOLINT
    constexpr Span(const T* rows, int n) : data(rows), count(n) {}
    constexpr const T& operator[](int i) const { return data[i]; }
    constexpr const T* begin() const { return data; }
    constexpr const T* end() const { return data + count; }
};

// ---- Records ----

// How a record is read and written.
enum class Source : uint8_t {
    Adapter,  // read with the adapter's GetDevConfig (fixed pages), written with CCtl::SetDevConfig
    Engine,   // read with CCtl::GetDevConfig, written with CCtl::SetDevConfig
    Ability,  // CCtl::QueryDevAbility (read only)
    State,    // CCtl::QueryDevState (read only)
};

// Which record form a table row belongs to (pages whose records exist in an
// older and a newer form; the description's FormRule picks the form).
enum class Form : uint8_t { Any, Older, Newer };
enum class FormRule : uint8_t {
    None,        // one form
    Ability53,   // newer once ability 53 answered 1 with a nonzero byte (asked while not yet)
    RightsMode,  // newer when the window handed the rights-mode flag (ability 40)
};

// Where a record's bytes live: in the page, or in one of the configuration
// window's shared records (several pages fill and read them).
enum class Slot : uint8_t {
    Page,
    General,        // command 1, 212 bytes
    DiskState,      // state 4, 388 bytes
    WorkMode,       // 128 bytes
    VersionState,   // state 15, 1004 bytes
    ChannelRecord,  // command 3 layout, 444 bytes
    MusicList,      // command 113, 1028 bytes
    MusicPlan,      // command 114, 424 bytes
    Ability42,      // ability 42, 20 bytes
};

// When a record is read: once when the page opens (records that shape the
// page, such as abilities), or in the cycles' Read steps.
enum class Phase : uint8_t { Opening, Cycle };

struct RecordSpec {
    const char* name = "";
    Source source = Source::Adapter;
    uint32_t id = 0;  // command id, ability type or state type
    int size = 0;
    int channel = -1;  // read and write channel
    Form form = Form::Any;
    Phase phase = Phase::Cycle;
    Slot slot = Slot::Page;
    Predicate when = nullptr;  // the record takes part only while this holds (null: always)
    // The page's buffer runs past the adapter's record (the e-mail record's
    // 1400 bytes over 1398): the adapter exchanges its own size, the tail
    // stays the page's.
    bool keepsTail = false;

    constexpr RecordSpec InForm(Form f) const {
        RecordSpec r = *this;
        r.form = f;
        return r;
    }
    constexpr RecordSpec AtOpening() const {
        RecordSpec r = *this;
        r.phase = Phase::Opening;
        return r;
    }
    constexpr RecordSpec InCycle() const {
        RecordSpec r = *this;
        r.phase = Phase::Cycle;
        return r;
    }
    constexpr RecordSpec In(Slot s) const {
        RecordSpec r = *this;
        r.slot = s;
        return r;
    }
    constexpr RecordSpec When(Predicate p) const {
        RecordSpec r = *this;
        r.when = p;
        return r;
    }
    constexpr RecordSpec OnChannel(int c) const {
        RecordSpec r = *this;
        r.channel = c;
        return r;
    }
    constexpr RecordSpec KeepsTail() const {
        RecordSpec r = *this;
        r.keepsTail = true;
        return r;
    }
};

// A configuration record read through the adapter directly (fixed pages).
constexpr RecordSpec AdapterRecord(const char* name, uint32_t command, int size) {
    RecordSpec r;
    r.name = name;
    r.source = Source::Adapter;
    r.id = command;
    r.size = size;
    return r;
}
// A configuration record read through the device engine (page-base pages).
constexpr RecordSpec EngineRecord(const char* name, uint32_t command, int size) {
    RecordSpec r = AdapterRecord(name, command, size);
    r.source = Source::Engine;
    return r;
}
// An ability record, asked when the page opens (InCycle() to ask it in Read steps).
constexpr RecordSpec Ability(const char* name, int type, int size) {
    RecordSpec r = AdapterRecord(name, static_cast<uint32_t>(type), size);
    r.source = Source::Ability;
    r.phase = Phase::Opening;
    return r;
}
// A state record, read in the cycles.
constexpr RecordSpec State(const char* name, int type, int size) {
    RecordSpec r = AdapterRecord(name, static_cast<uint32_t>(type), size);
    r.source = Source::State;
    return r;
}

// ---- Fields and bindings ----

struct FieldSpec {
    int record = -1;  // index into the description's records
    int offset = 0;
    int type = -1;  // FieldType
    int size = 0;   // bytes of a text; the type's width otherwise
};

constexpr FieldSpec Field(int record, int offset, int type, int size = 0) {
    return FieldSpec{record, offset, type, IsTextType(type) ? size : FieldWidth(type, size)};
}
constexpr FieldSpec I32(int record, int offset) {
    return Field(record, offset, kFieldI32);
}
constexpr FieldSpec U32(int record, int offset) {
    return Field(record, offset, kFieldU32);
}
constexpr FieldSpec U16(int record, int offset) {
    return Field(record, offset, kFieldU16);
}
constexpr FieldSpec I8(int record, int offset) {
    return Field(record, offset, kFieldI8);
}
constexpr FieldSpec U8(int record, int offset) {
    return Field(record, offset, kFieldU8);
}
constexpr FieldSpec F32(int record, int offset) {
    return Field(record, offset, kFieldFloat);
}
constexpr FieldSpec Ansi(int record, int offset, int size) {
    return Field(record, offset, kFieldAnsi, size);
}
constexpr FieldSpec Utf8(int record, int offset, int size) {
    return Field(record, offset, kFieldUtf8, size);
}

// Which way a binding moves values.
enum class Direction : uint8_t { Both, ShowOnly, SaveOnly };

struct Binding {
    int control = 0;
    int kind = kBindText;  // BindKind
    FieldSpec field;
    int32_t pairOff = 0;  // kind 7: {unchecked, checked}
    int32_t pairOn = 0;
    Direction direction = Direction::Both;
    Form form = Form::Any;
    int link = 0;  // kind 12: the edit whose number is stored
    int minimum = 0;
    int maximum = 0;
    Predicate when = nullptr;  // fixed pages: the binding moves values only while this holds

    constexpr Binding ShowOnly() const {
        Binding b = *this;
        b.direction = Direction::ShowOnly;
        return b;
    }
    constexpr Binding SaveOnly() const {
        Binding b = *this;
        b.direction = Direction::SaveOnly;
        return b;
    }
    constexpr Binding InForm(Form f) const {
        Binding b = *this;
        b.form = f;
        return b;
    }
    constexpr Binding When(Predicate p) const {
        Binding b = *this;
        b.when = p;
        return b;
    }
};

constexpr Binding Bind(int control, int kind, FieldSpec field) {
    Binding b;
    b.control = control;
    b.kind = kind;
    b.field = field;
    return b;
}
// The page base's kinds.
constexpr Binding Text(int c, FieldSpec f) {
    return Bind(c, kBindText, f);
}
constexpr Binding TextKeep(int c, FieldSpec f) {
    return Bind(c, kBindTextKeep, f);
}
constexpr Binding Check(int c, FieldSpec f) {
    return Bind(c, kBindCheck, f);
}
constexpr Binding Combo(int c, FieldSpec f) {
    return Bind(c, kBindCombo, f);
}
constexpr Binding IpText(int c, FieldSpec f) {
    return Bind(c, kBindIpAddress, f);
}
constexpr Binding Slider(int c, FieldSpec f) {
    return Bind(c, kBindSlider, f);
}
constexpr Binding Radio(int c, FieldSpec f) {
    return Bind(c, kBindRadio, f);
}
constexpr Binding CheckPair(int c, FieldSpec f, int32_t off, int32_t on) {
    Binding b = Bind(c, kBindCheckPair, f);
    b.pairOff = off;
    b.pairOn = on;
    return b;
}
// The fixed-page pattern's kinds.
constexpr Binding CheckNonZero(int c, FieldSpec f) {
    return Bind(c, kBindCheckNonZero, f);
}
constexpr Binding ComboValue(int c, FieldSpec f) {
    return Bind(c, kBindComboValue, f);
}
constexpr Binding ComboPosition(int c, FieldSpec f) {
    return Bind(c, kBindComboPosition, f);
}
constexpr Binding IpNumber(int c, FieldSpec f) {
    return Bind(c, kBindIpNumber, f);
}
constexpr Binding ComboSwitch(int c, FieldSpec f, int edit, int minimum, int maximum) {
    Binding b = Bind(c, kBindComboSwitch, f);
    b.link = edit;
    b.minimum = minimum;
    b.maximum = maximum;
    return b;
}

// ---- Read-only texts built from fields ----

// A text made of fields with a format of "%d" and "%s" conversions (one per
// argument, "%%" for a percent sign), shown in a control (row -1) or in a
// cell of a report list.
struct CellSpec {
    static constexpr int kMaxArgs = 4;
    int control = 0;
    int row = -1;
    int column = 0;
    const char* format = "";
    FieldSpec args[kMaxArgs] = {};
    int argCount = 0;
    Form form = Form::Any;

    constexpr CellSpec InForm(Form f) const {
        CellSpec c = *this;
        c.form = f;
        return c;
    }
};

template <typename... A>
constexpr CellSpec Cell(int control, int row, int column, const char* format, A... args) {
    static_assert(sizeof...(A) <= CellSpec::kMaxArgs, "at most four fields in one cell");
    CellSpec c;
    c.control = control;
    c.row = row;
    c.column = column;
    c.format = format;
    FieldSpec list[] = {args..., FieldSpec{}};
    for (int i = 0; i < static_cast<int>(sizeof...(A)); ++i) {
        c.args[i] = list[i];
    }
    c.argCount = static_cast<int>(sizeof...(A));
    return c;
}

// ---- Copies between the two record forms ----

// One field of the newer record and its place in the older layout, which
// the controls are bound to; repeated count times, newerStride and
// olderStride bytes apart (entry tables). Numbers copy their value (cut to
// the destination's width), texts as CopyTextField (FormCopies.h) does:
// byte for byte into a field as large, else cut at a character boundary.
struct FormCopy {
    FieldSpec newer;
    FieldSpec older;
    int count = 1;
    int newerStride = 0;
    int olderStride = 0;

    constexpr FormCopy Repeat(int n, int newerBytes, int olderBytes) const {
        FormCopy c = *this;
        c.count = n;
        c.newerStride = newerBytes;
        c.olderStride = olderBytes;
        return c;
    }
};
constexpr FormCopy Copy(FieldSpec newer, FieldSpec older) {
    return FormCopy{newer, older, 1, 0, 0};
}

// ---- Static texts ----

// A control's text (control 0: the caption): a text id or a key, followed by
// a second text id and a literal suffix when given.
struct TextSpec {
    int control = 0;
    int textId = 0;
    const char* key = nullptr;
    int secondId = 0;
    const char* suffix = nullptr;

    constexpr TextSpec Then(int id) const {
        TextSpec t = *this;
        t.secondId = id;
        return t;
    }
    constexpr TextSpec Plus(const char* literal) const {
        TextSpec t = *this;
        t.suffix = literal;
        return t;
    }
};
constexpr TextSpec TextId(int control, int id) {
    return TextSpec{control, id, nullptr, 0, nullptr};
}
constexpr TextSpec TextKey(int control, const char* key) {
    return TextSpec{control, 0, key, 0, nullptr};
}
constexpr int kCaption = 0;

// A column of a report list (title by text id, 0: empty).
struct ColumnSpec {
    int control = 0;
    int column = 0;
    int width = 0;
    int titleId = 0;
};
// A row of a report list made at start, its title (text id) in column titleColumn.
struct RowSpec {
    int control = 0;
    int row = 0;
    int titleColumn = 1;
    int titleId = 0;
};

// ---- Combo contents ----

constexpr int kItemPosition = INT32_MIN;  // item data = the item's position

struct ComboItem {
    int textId = 0;
    const char* key = nullptr;
    const char* literal = nullptr;
    int data = kItemPosition;
};
constexpr ComboItem ItemId(int id, int data = kItemPosition) {
    return ComboItem{id, nullptr, nullptr, data};
}
constexpr ComboItem ItemKey(const char* key, int data = kItemPosition) {
    return ComboItem{0, key, nullptr, data};
}
constexpr ComboItem ItemText(const char* text, int data = kItemPosition) {
    return ComboItem{0, nullptr, text, data};
}

// The items of a combo: a table, or numbered items from..to with a format
// holding one "%d" (item data = the number).
struct ComboFill {
    int control = 0;
    Span<ComboItem> items;
    const char* numberFormat = nullptr;
    int from = 0;
    int to = -1;
};
constexpr ComboFill ComboItems(int control, Span<ComboItem> items) {
    return ComboFill{control, items, nullptr, 0, -1};
}
constexpr ComboFill ComboNumbers(int control, const char* format, int from, int to) {
    return ComboFill{control, Span<ComboItem>(), format, from, to};
}

// ---- Sliders ----

// A slider's range and the label that shows its position ("%d"; label 0: none).
struct SliderSpec {
    int slider = 0;
    int label = 0;
    int minimum = 0;
    int maximum = 100;
};

// ---- Control rules ----

enum class Effect : uint8_t { Show, Enable };

// Shows (or enables) the controls exactly while the predicate holds. Rules
// with a trigger are evaluated again when that control changes (a combo's
// selection, a button's click, an edit's text); rules of the opening are
// evaluated once, before the first refresh; the others after every show.
struct ControlRule {
    static constexpr int kMaxControls = 8;
    Effect effect = Effect::Show;
    Predicate when = nullptr;
    int controls[kMaxControls] = {};
    int count = 0;
    bool atOpening = false;
    int trigger = 0;

    constexpr ControlRule AtOpening() const {
        ControlRule r = *this;
        r.atOpening = true;
        return r;
    }
    constexpr ControlRule OnChangeOf(int control) const {
        ControlRule r = *this;
        r.trigger = control;
        return r;
    }
};
template <typename... C>
constexpr ControlRule ShowWhile(Predicate when, C... controls) {
    static_assert(sizeof...(C) <= ControlRule::kMaxControls, "at most eight controls per rule");
    ControlRule r;
    r.effect = Effect::Show;
    r.when = when;
    int list[] = {controls..., 0};
    for (int i = 0; i < static_cast<int>(sizeof...(C)); ++i) {
        r.controls[i] = list[i];
    }
    r.count = static_cast<int>(sizeof...(C));
    return r;
}
template <typename... C>
constexpr ControlRule EnableWhile(Predicate when, C... controls) {
    ControlRule r = ShowWhile(when, controls...);
    r.effect = Effect::Enable;
    return r;
}

// ---- Edit rules ----

enum class EditOp : uint8_t {
    ClampOnChange,      // ClampEditNumber(a, b) on every change
    ClampOnLeave,       // ClampEditNumber(a, b) when the edit loses the focus
    AnsiLimitOnChange,  // TruncateEditText(a) on every change
    CharLimitOnChange,  // LimitEditCharCount(a) on every change
    Utf8LimitOnChange,  // LimitEditUtf8Length(a) on every change
};
struct EditRule {
    int control = 0;
    EditOp op = EditOp::ClampOnLeave;
    int a = 0;
    int b = 0;
};
constexpr EditRule ClampWhileTyping(int control, int minimum, int maximum) {
    return EditRule{control, EditOp::ClampOnChange, minimum, maximum};
}
constexpr EditRule ClampOnLeave(int control, int minimum, int maximum) {
    return EditRule{control, EditOp::ClampOnLeave, minimum, maximum};
}
constexpr EditRule AnsiLimit(int control, int bytes) {
    return EditRule{control, EditOp::AnsiLimitOnChange, bytes, 0};
}
constexpr EditRule CharLimit(int control, int characters) {
    return EditRule{control, EditOp::CharLimitOnChange, characters, 0};
}
constexpr EditRule Utf8Limit(int control, int bytes) {
    return EditRule{control, EditOp::Utf8LimitOnChange, bytes, 0};
}

// ---- Validation ----

// A save goes on only while ok holds; otherwise a box with the text (id or
// key) and an empty caption, before any progress message.
struct Validation {
    Predicate ok = nullptr;
    int textId = 0;
    const char* key = nullptr;
};

// ---- Cycles ----

enum class Op : uint8_t {
    AskNewer,  // ability 53 while the newer flag is clear (FormRule::Ability53)
    Begin,     // progress (1, 0)
    Read,      // read record arg (skipped outside its form or condition); a failure ends the
               // cycle with (3, the cycle's failure code)
    Progress,  // progress (2, arg), then a pause of `pause` ms
    Show,      // records into the controls and cells, then the control rules
    Gather,    // controls into the records
    Check,     // the validations (a failure shows its box and ends the cycle silently)
    Confirm,   // Yes/No box with text id arg and an empty caption; No refreshes and ends
    Write,     // write record arg (skipped outside its form or condition); results are ANDed
    End,       // progress (3, value): the refresh reports 0, the save the writes' result
    CloseIE,   // after a successful save: CKQ410Ctrl::FireCloseIE(arg), and the cycle ends
    Refresh,   // run the refresh cycle
    Stop,      // the cycle ends here
    Reboot,    // after a successful save: CCtl::RebootDevice
    ToOlder,   // the form copies, newer record into the older layout (newer form only)
    ToNewer,   // and back (newer form only)
};

// Steps that depend on a Confirm of the same cycle.
enum class Confirmed : uint8_t { Any, Yes, NotAsked };

struct Step {
    Op op = Op::Begin;
    int arg = 0;
    int pause = 0;
    Form form = Form::Any;
    Predicate when = nullptr;  // the step runs only while this holds (null: always)
    Confirmed confirmed = Confirmed::Any;

    constexpr Step InForm(Form f) const {
        Step s = *this;
        s.form = f;
        return s;
    }
    constexpr Step When(Predicate p) const {
        Step s = *this;
        s.when = p;
        return s;
    }
    // Only after a Confirm of this cycle was answered Yes.
    constexpr Step IfConfirmed() const {
        Step s = *this;
        s.confirmed = Confirmed::Yes;
        return s;
    }
    // Only when no Confirm of this cycle asked.
    constexpr Step UnlessConfirmed() const {
        Step s = *this;
        s.confirmed = Confirmed::NotAsked;
        return s;
    }
};
constexpr Step AskNewer() {
    return Step{Op::AskNewer, 0, 0, Form::Any};
}
constexpr Step Begin() {
    return Step{Op::Begin, 0, 0, Form::Any};
}
constexpr Step Read(int record) {
    return Step{Op::Read, record, 0, Form::Any};
}
constexpr Step Progress(int percent, int pauseMs = 0) {
    return Step{Op::Progress, percent, pauseMs, Form::Any};
}
constexpr Step ShowRecords() {
    return Step{Op::Show, 0, 0, Form::Any};
}
constexpr Step Gather() {
    return Step{Op::Gather, 0, 0, Form::Any};
}
constexpr Step CheckControls() {
    return Step{Op::Check, 0, 0, Form::Any};
}
constexpr Step Confirm(int textId) {
    return Step{Op::Confirm, textId, 0, Form::Any};
}
constexpr Step Write(int record) {
    return Step{Op::Write, record, 0, Form::Any};
}
constexpr Step End() {
    return Step{Op::End, 0, 0, Form::Any};
}
constexpr Step CloseIE(int code) {
    return Step{Op::CloseIE, code, 0, Form::Any};
}
constexpr Step RefreshAgain() {
    return Step{Op::Refresh, 0, 0, Form::Any};
}
constexpr Step Stop() {
    return Step{Op::Stop, 0, 0, Form::Any};
}
constexpr Step Reboot() {
    return Step{Op::Reboot, 0, 0, Form::Any};
}
constexpr Step CopyToOlder() {
    return Step{Op::ToOlder, 0, 0, Form::Newer};
}
constexpr Step CopyToNewer() {
    return Step{Op::ToNewer, 0, 0, Form::Newer};
}

struct Cycle {
    Span<Step> steps;
    int failCode = 0;  // the End value after a failed read
};

// ---- The description ----

struct PageDescription {
    const char* className = "";
    int dialogId = 0;
    FormRule formRule = FormRule::None;
    Span<RecordSpec> records;
    Span<Binding> bindings;
    Span<CellSpec> cells;
    Span<TextSpec> texts;
    Span<ColumnSpec> columns;
    Span<RowSpec> rows;
    Span<ComboFill> combos;
    Span<SliderSpec> sliders;
    Span<ControlRule> rules;
    Span<EditRule> edits;
    Span<Validation> validations;
    Span<FormCopy> copies;  // between the newer record and the older layout
    Cycle refresh;
    Cycle save;
    int saveButton = 0;     // runs the save cycle (0: none)
    int refreshButton = 0;  // runs the refresh cycle (0: none)
    bool disableSaveOnFailedRead = false;
    bool translateDialog = false;  // CLangIni::TranslateDialog before the texts
    unsigned startMessage = 0;     // posted by the window after it shows the page
    int startFocus = 0;            // control that takes the focus on it (0: the page refreshes)
    bool ownProgress = false;      // page-base pages: the own progress bar

    // A save's failed read disables the save button too.
    bool disableSaveOnFailedReRead = false;

    constexpr PageDescription(const char* name, int dialog) : className(name), dialogId(dialog) {}

#define PAGES_DESCRIPTION_SETTER(Name, member, Type) \
    constexpr PageDescription Name(Type v) const {   \
        PageDescription d = *this;                   \
        d.member = v;                                \
        return d;                                    \
    }
    PAGES_DESCRIPTION_SETTER(Forms, formRule, FormRule)
    PAGES_DESCRIPTION_SETTER(Records, records, Span<RecordSpec>)
    PAGES_DESCRIPTION_SETTER(Bindings, bindings, Span<Binding>)
    PAGES_DESCRIPTION_SETTER(Cells, cells, Span<CellSpec>)
    PAGES_DESCRIPTION_SETTER(Texts, texts, Span<TextSpec>)
    PAGES_DESCRIPTION_SETTER(Columns, columns, Span<ColumnSpec>)
    PAGES_DESCRIPTION_SETTER(Rows, rows, Span<RowSpec>)
    PAGES_DESCRIPTION_SETTER(Combos, combos, Span<ComboFill>)
    PAGES_DESCRIPTION_SETTER(Sliders, sliders, Span<SliderSpec>)
    PAGES_DESCRIPTION_SETTER(Rules, rules, Span<ControlRule>)
    PAGES_DESCRIPTION_SETTER(Edits, edits, Span<EditRule>)
    PAGES_DESCRIPTION_SETTER(Validations, validations, Span<Validation>)
    PAGES_DESCRIPTION_SETTER(Copies, copies, Span<FormCopy>)
#undef PAGES_DESCRIPTION_SETTER

    constexpr PageDescription RefreshCycle(Span<Step> steps, int failCode) const {
        PageDescription d = *this;
        d.refresh = Cycle{steps, failCode};
        return d;
    }
    constexpr PageDescription SaveCycle(Span<Step> steps) const {
        PageDescription d = *this;
        d.save = Cycle{steps, -1};
        return d;
    }
    constexpr PageDescription Buttons(int save, int refresh) const {
        PageDescription d = *this;
        d.saveButton = save;
        d.refreshButton = refresh;
        return d;
    }
    constexpr PageDescription DisableSaveOnFailedRead() const {
        PageDescription d = *this;
        d.disableSaveOnFailedRead = true;
        return d;
    }
    constexpr PageDescription DisableSaveOnFailedReRead() const {
        PageDescription d = *this;
        d.disableSaveOnFailedReRead = true;
        return d;
    }
    constexpr PageDescription Translated() const {
        PageDescription d = *this;
        d.translateDialog = true;
        return d;
    }
    constexpr PageDescription StartFocus(unsigned message, int control) const {
        PageDescription d = *this;
        d.startMessage = message;
        d.startFocus = control;
        return d;
    }
    constexpr PageDescription OwnProgress() const {
        PageDescription d = *this;
        d.ownProgress = true;
        return d;
    }
};

}  // namespace pages
