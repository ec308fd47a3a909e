#include "platform/office/CellRef.h"

#include <algorithm>

namespace office {

bool isValidCell(int64_t row, int64_t column) {
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

std::string columnName(uint32_t column) {
    if (column < 1 || column > kMaxColumns) {
        return {};
    }
    std::string name;
    while (column > 0) {
        const uint32_t digit = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

std::string cellName(const CellPos& pos) {
    return columnName(pos.column) + std::to_string(pos.row);
}

std::string areaName(const CellArea& area) {
    if (area.first == area.last) {
        return cellName(area.first);
    }
    return cellName(area.first) + ":" + cellName(area.last);
}

std::optional<CellPos> parseCellName(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') {
        ++i;
    }
    uint64_t column = 0;
    size_t letters = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'a' && c <= 'z') {
            column = column * 26 + static_cast<uint64_t>(c - 'a' + 1);
        } else if (c >= 'A' && c <= 'Z') {
            column = column * 26 + static_cast<uint64_t>(c - 'A' + 1);
        } else {
            break;
        }
        if (++letters > 3) {
            return std::nullopt;
        }
    }
    if (letters == 0) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '$') {
        ++i;
    }
    uint64_t row = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9' || ++digits > 7) {
            return std::nullopt;
        }
        row = row * 10 + static_cast<uint64_t>(c - '0');
    }
    if (digits == 0 || !isValidCell(static_cast<int64_t>(row), static_cast<int64_t>(column))) {
        return std::nullopt;
    }
    return CellPos{static_cast<uint32_t>(row), static_cast<uint32_t>(column)};
}

std::optional<CellArea> parseAreaName(std::string_view text) {
    const size_t colon = text.find(':');
    const auto a = parseCellName(text.substr(0, colon));
    if (!a) {
        return std::nullopt;
    }
    if (colon == std::string_view::npos) {
        return CellArea{*a, *a};
    }
    const auto b = parseCellName(text.substr(colon + 1));
    if (!b) {
        return std::nullopt;
    }
    return CellArea{{std::min(a->row, b->row), std::min(a->column, b->column)},
                    {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

}  // namespace office
