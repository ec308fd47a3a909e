#pragma once

// Compile-time proof of a page description: every field lies inside its
// record, record sizes agree with the adapter's and the window's shared
// records, binding kinds fit their field types, cell formats fit their
// fields, and the cycles name records that exist and may be written. Each
// page file states
//
//   PAGES_CHECK_DESCRIPTION(kDescription);
//
// and a broken table does not compile. The First* functions give the index of
// the first bad row (-1: none), for a test that wants to say which.

#include <utility>

#include "browserctl/pages/engine/AdapterRecordSizes.h"
#include "browserctl/pages/engine/PageDescription.h"

namespace pages {

// The sizes of the window's shared records.
constexpr int SlotSize(Slot slot) {
    constexpr std::pair<Slot, int> kSlots[] = {
        {Slot::General, 212},       {Slot::DiskState, 388},     {Slot::WorkMode, 128},
        {Slot::VersionState, 1004}, {Slot::ChannelRecord, 444}, {Slot::MusicList, 1028},
        {Slot::MusicPlan, 424},     {Slot::Ability42, 20},
    };
    for (const auto& row : kSlots) {
        if (row.first == slot) {
            return row.second;
        }
    }
    return 0;
}

constexpr bool ReadOnlySource(Source s) {
    return s == Source::Ability || s == Source::State;
}

constexpr bool FormsMeet(Form a, Form b) {
    return a == Form::Any || b == Form::Any || a == b;
}

constexpr bool RecordOk(const RecordSpec& r) {
    if (r.size <= 0) {
        return false;
    }
    int known = 0;
    switch (r.source) {
        case Source::Adapter:
        case Source::Engine:
            known = AdapterConfigSize(r.id);
            break;
        case Source::Ability:
            known = AdapterAbilitySize(static_cast<int>(r.id));
            break;
        case Source::State:
            known = AdapterStateSize(static_cast<int>(r.id));
            if (known == 0) {
                return false;  // the adapter refuses every other state type
            }
            break;
    }
    if (known != 0 && (r.keepsTail ? r.size < known : known != r.size)) {
        return false;
    }
    return r.slot == Slot::Page || SlotSize(r.slot) == r.size;
}

constexpr bool FieldOk(const PageDescription& d, const FieldSpec& f) {
    if (f.record < 0 || f.record >= d.records.count || !IsKnownType(f.type)) {
        return false;
    }
    if (IsTextType(f.type) && f.size <= 0) {
        return false;
    }
    int width = FieldWidth(f.type, f.size);
    return FieldFits(static_cast<size_t>(d.records[f.record].size), f.offset, width);
}

constexpr bool BindingOk(const PageDescription& d, const Binding& b) {
    if (b.control == 0 || !IsKnownKind(b.kind) || !FieldOk(d, b.field)) {
        return false;
    }
    const RecordSpec& r = d.records[b.field.record];
    if (!FormsMeet(b.form, r.form)) {
        return false;
    }
    if (b.direction != Direction::ShowOnly && ReadOnlySource(r.source)) {
        return false;
    }
    int width = FieldWidth(b.field.type, b.field.size);
    switch (b.kind) {
        case kBindIpAddress:
            return IsTextType(b.field.type) && b.field.size >= 8;
        case kBindIpNumber:
            return !IsTextType(b.field.type) && width == 4;
        case kBindComboSwitch:
            return b.link != 0 && b.minimum <= b.maximum && !IsTextType(b.field.type);
        default:
            return true;
    }
}

// A copy row: both fields inside their records at every repeat, the newer
// field in a record of the newer form, the older in one of the older form,
// numbers with numbers and texts with texts, nothing copied into an ability.
constexpr bool CopyOk(const PageDescription& d, const FormCopy& c) {
    if (c.count < 1 || !FieldOk(d, c.newer) || !FieldOk(d, c.older) ||
        IsTextType(c.newer.type) != IsTextType(c.older.type)) {
        return false;
    }
    const RecordSpec& newer = d.records[c.newer.record];
    const RecordSpec& older = d.records[c.older.record];
    if (newer.form == Form::Older || older.form == Form::Newer || ReadOnlySource(newer.source) ||
        ReadOnlySource(older.source)) {
        return false;
    }
    FieldSpec lastNewer = c.newer;
    FieldSpec lastOlder = c.older;
    lastNewer.offset += (c.count - 1) * c.newerStride;
    lastOlder.offset += (c.count - 1) * c.olderStride;
    return c.newerStride >= 0 && c.olderStride >= 0 && FieldOk(d, lastNewer) &&
           FieldOk(d, lastOlder);
}

// Conversion n of a printf format ('d' or 's', after optional flags and
// width); 0 past the last one; '?' for any other conversion.
constexpr char Conversion(const char* format, int n) {
    int seen = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            ++p;
            continue;
        }
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p == '-' || (*p >= '0' && *p <= '9')) {
            ++p;
        }
        char c = *p == 'd' || *p == 's' ? *p : '?';
        if (seen == n || c == '?') {
            return c;
        }
        ++seen;
        ++p;
    }
    return 0;
}

constexpr bool CellOk(const PageDescription& d, const CellSpec& c) {
    if (c.control == 0 || !c.format || c.argCount < 0 || c.argCount > CellSpec::kMaxArgs) {
        return false;
    }
    for (int i = 0; i < c.argCount; ++i) {
        if (!FieldOk(d, c.args[i]) || !FormsMeet(c.form, d.records[c.args[i].record].form)) {
            return false;
        }
        char conv = Conversion(c.format, i);
        if (conv != (IsTextType(c.args[i].type) ? 's' : 'd')) {
            return false;
        }
    }
    return Conversion(c.format, c.argCount) == 0;
}

constexpr bool StepOk(const PageDescription& d, const Step& s) {
    switch (s.op) {
        case Op::Read:
            return s.arg >= 0 && s.arg < d.records.count &&
                   d.records[s.arg].phase == Phase::Cycle &&
                   FormsMeet(s.form, d.records[s.arg].form);
        case Op::Write:
            return s.arg >= 0 && s.arg < d.records.count &&
                   !ReadOnlySource(d.records[s.arg].source) &&
                   FormsMeet(s.form, d.records[s.arg].form);
        case Op::Progress:
            return s.arg >= 0 && s.arg <= 100 && s.pause >= 0;
        case Op::Refresh:
            return true;
        default:
            return s.arg >= 0;
    }
}

constexpr bool ComboOk(const ComboFill& c) {
    if (c.control == 0) {
        return false;
    }
    if (c.numberFormat) {
        return c.items.count == 0 && c.from <= c.to && Conversion(c.numberFormat, 0) == 'd' &&
               Conversion(c.numberFormat, 1) == 0;
    }
    return c.items.count > 0;
}

constexpr bool RuleOk(const ControlRule& r) {
    return r.when != nullptr && r.count > 0 && !(r.atOpening && r.trigger != 0);
}

template <typename T, typename F>
constexpr int FirstBad(Span<T> rows, F ok) {
    for (int i = 0; i < rows.count; ++i) {
        if (!ok(rows[i])) {
            return i;
        }
    }
    return -1;
}

constexpr int FirstBadRecord(const PageDescription& d) {
    return FirstBad(d.records, [](const RecordSpec& r) { return RecordOk(r); });
}
constexpr int FirstBadBinding(const PageDescription& d) {
    return FirstBad(d.bindings, [&d](const Binding& b) { return BindingOk(d, b); });
}
constexpr int FirstBadCell(const PageDescription& d) {
    return FirstBad(d.cells, [&d](const CellSpec& c) { return CellOk(d, c); });
}
constexpr int FirstBadStep(const PageDescription& d, const Cycle& c) {
    return FirstBad(c.steps, [&d](const Step& s) { return StepOk(d, s); });
}
constexpr int FirstBadCombo(const PageDescription& d) {
    return FirstBad(d.combos, [](const ComboFill& c) { return ComboOk(c); });
}
constexpr int FirstBadRule(const PageDescription& d) {
    return FirstBad(d.rules, [](const ControlRule& r) { return RuleOk(r); });
}
constexpr int FirstBadCopy(const PageDescription& d) {
    return FirstBad(d.copies, [&d](const FormCopy& c) { return CopyOk(d, c); });
}

constexpr bool DescriptionOk(const PageDescription& d) {
    return d.dialogId > 0 && FirstBadRecord(d) < 0 && FirstBadBinding(d) < 0 &&
           FirstBadCell(d) < 0 && FirstBadStep(d, d.refresh) < 0 && FirstBadStep(d, d.save) < 0 &&
           FirstBadCombo(d) < 0 && FirstBadRule(d) < 0 && FirstBadCopy(d) < 0;
}

}  // namespace pages

#define PAGES_CHECK_DESCRIPTION(d)                                                                 \
    static_assert((d).dialogId > 0, "the description needs its dialog template");                  \
    static_assert(::pages::FirstBadRecord(d) < 0, "a record's size disagrees with the adapter");   \
    static_assert(::pages::FirstBadBinding(d) < 0,                                                 \
                  "a binding lies outside its record or misfits");                                 \
    static_assert(::pages::FirstBadCell(d) < 0, "a cell's fields or format misfit");               \
    static_assert(::pages::FirstBadStep(d, (d).refresh) < 0, "a refresh step names a bad record"); \
    static_assert(::pages::FirstBadStep(d, (d).save) < 0, "a save step names a bad record");       \
    static_assert(::pages::FirstBadCombo(d) < 0, "a combo's contents are malformed");              \
    static_assert(::pages::FirstBadRule(d) < 0, "a control rule is malformed");                    \
    static_assert(::pages::FirstBadCopy(d) < 0, "a form copy misfits its records")
