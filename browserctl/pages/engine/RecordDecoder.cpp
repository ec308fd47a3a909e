#include "browserctl/pages/engine/RecordDecoder.h"

#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageFacts.h"

namespace pages {

namespace {

// The facts of records alone: no device information, no controls.
class RecordFacts : public PageFacts {
public:
    RecordFacts(std::vector<std::vector<uint8_t>>& records, bool newer)
        : m_records(records), m_newer(newer) {}
    const uint8_t* RecordBytes(int index) const override {
        return Has(index) ? m_records[static_cast<size_t>(index)].data() : nullptr;
    }
    size_t RecordLength(int index) const override {
        return Has(index) ? m_records[static_cast<size_t>(index)].size() : 0;
    }
    bool Answered(int index) const override { return Has(index); }
    uint8_t InfoByte(int) const override { return 0; }
    bool Newer() const override { return m_newer; }
    int Selection(int) const override { return -1; }
    bool Checked(int) const override { return false; }
    CString ControlText(int) const override { return CString(); }

private:
    bool Has(int index) const {
        return index >= 0 && static_cast<size_t>(index) < m_records.size() &&
               !m_records[static_cast<size_t>(index)].empty();
    }
    std::vector<std::vector<uint8_t>>& m_records;
    bool m_newer;
};

}  // namespace

std::vector<CString> DecodeRecords(const PageDescription& d,
                                   std::vector<std::vector<uint8_t>>& records, bool newer) {
    records.resize(static_cast<size_t>(d.records.count));
    RecordFacts facts(records, newer);
    std::vector<CString> texts;
    for (const RecordSpec& r : d.records) {
        if (r.when) {
            r.when(facts);
        }
    }
    for (const ControlRule& rule : d.rules) {
        rule.when(facts);
    }
    for (const Validation& v : d.validations) {
        v.ok(facts);
    }
    for (const Binding& b : d.bindings) {
        if (!InActiveForm(b.form, newer)) {
            continue;
        }
        FieldRef f = FieldOf(facts, b.field);
        CString text = FieldToText(f);
        texts.push_back(text);
        texts.push_back(CString(std::to_string(FieldToInt(f))));
        if (b.direction != Direction::ShowOnly) {
            FieldFromText(f, text);
            FieldFromInt(f, FieldToInt(f));
        }
    }
    for (const CellSpec& c : d.cells) {
        if (InActiveForm(c.form, newer)) {
            texts.push_back(FormatCell(c, facts));
        }
    }
    return texts;
}

}  // namespace pages
