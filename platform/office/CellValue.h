#pragma once

// The value of one cell as the workbook holds it.

#include <string>

namespace office {

struct CellValue {
    enum Kind { Empty, Number, Text, Boolean, Error, Date };
    Kind kind = Empty;
    // Number and Boolean (0 / 1): the value; Date: the date's serial number
    // in the workbook's date system.
    double number = 0.0;
    // Text: the text (UTF-8); Error: the error text ("#N/A", "#DIV/0!", ...).
    std::string text;

    static CellValue empty() { return {}; }
    static CellValue ofNumber(double v) { return {Number, v, {}}; }
    static CellValue ofText(std::string v) { return {Text, 0.0, std::move(v)}; }
    static CellValue ofBoolean(bool v) { return {Boolean, v ? 1.0 : 0.0, {}}; }
    static CellValue ofError(std::string v) { return {Error, 0.0, std::move(v)}; }
    static CellValue ofDate(double serial) { return {Date, serial, {}}; }

    bool isEmpty() const { return kind == Empty; }
    bool operator==(const CellValue& o) const {
        return kind == o.kind && number == o.number && text == o.text;
    }
};

}  // namespace office
