#include "browserctl/pages/ptz/SerialLine.h"

namespace pages::ptz {

namespace {

// code = first + step * position for the count positions of the list.
struct FieldCodes {
    LineField field;
    int list;
    int first;
    int step;
    int count;
    int none;  // stored for a list without a selection
};

constexpr FieldCodes kCodes[] = {
    {LineField::DataBits, kDataBitsList, 0, 1, 4, 255},
    {LineField::StopBits, kStopBitsList, 0, 2, 2, 2},
    {LineField::Parity, kParityList, 0, 1, 5, 255},
    {LineField::Baud, kBaudList, 2, 1, 8, 1},
};

const FieldCodes& CodesOf(LineField field) {
    for (const FieldCodes& c : kCodes) {
        if (c.field == field) {
            return c;
        }
    }
    return kCodes[0];
}

int& Member(SerialLine& line, LineField field) {
    switch (field) {
        case LineField::DataBits:
            return line.dataBits;
        case LineField::StopBits:
            return line.stopBits;
        case LineField::Parity:
            return line.parity;
        case LineField::Baud:
            break;
    }
    return line.baud;
}

CComboBox* Combo(CWnd& page, int id) {
    return static_cast<CComboBox*>(page.GetDlgItem(id));
}

}  // namespace

int PositionOfCode(LineField field, int code) {
    const FieldCodes& c = CodesOf(field);
    const int offset = code - c.first;
    if (offset < 0 || offset % c.step != 0 || offset / c.step >= c.count) {
        return -1;
    }
    return offset / c.step;
}

int CodeOfPosition(LineField field, int position) {
    const FieldCodes& c = CodesOf(field);
    if (position < 0 || position >= c.count) {
        return c.none;
    }
    return c.first + c.step * position;
}

void ShowSerialLine(CWnd& page, const SerialLine& line) {
    SerialLine copy = line;
    for (const FieldCodes& c : kCodes) {
        if (CComboBox* combo = Combo(page, c.list)) {
            combo->SetCurSel(PositionOfCode(c.field, Member(copy, c.field)));
        }
    }
}

SerialLine GatherSerialLine(CWnd& page) {
    SerialLine line;
    for (const FieldCodes& c : kCodes) {
        CComboBox* combo = Combo(page, c.list);
        Member(line, c.field) = CodeOfPosition(c.field, combo ? combo->GetCurSel() : -1);
    }
    return line;
}

SerialLine LineOfEntry(const uint8_t* entry) {
    SerialLine line;
    line.dataBits = entry[0];
    line.stopBits = entry[1];
    line.parity = entry[2];
    line.baud = entry[3];
    return line;
}

void StoreLineInEntry(uint8_t* entry, const SerialLine& line) {
    entry[0] = static_cast<uint8_t>(line.dataBits);
    entry[1] = static_cast<uint8_t>(line.stopBits);
    entry[2] = static_cast<uint8_t>(line.parity);
    entry[3] = static_cast<uint8_t>(line.baud);
}

int EnsureSelection(CWnd& page, int combo) {
    CComboBox* c = Combo(page, combo);
    if (c == nullptr || c->GetCount() <= 0) {
        return -1;
    }
    int selection = c->GetCurSel();
    if (selection < 0 || selection >= c->GetCount()) {
        c->SetCurSel(0);
        selection = 0;
    }
    return selection;
}

void SelectPosition(CWnd& page, int combo, int position) {
    if (CComboBox* c = Combo(page, combo)) {
        c->SetCurSel(position >= 0 && position < c->GetCount() ? position : -1);
    }
}

void EnableControl(CWnd& page, int id, bool enable) {
    if (CWnd* w = page.GetDlgItem(id)) {
        w->EnableWindow(enable ? TRUE : FALSE);
    }
}

}  // namespace pages::ptz
