#pragma once

// The label template format of the label server (files with the .btw
// extension the label dialogs filter on): UTF-8 text, one item a line,
// lengths in millimetres from the label's top left corner.
//
//   # a comment (also ";")
//   label width=62 height=40 printer="Label_Printer"
//   text x=3 y=3 size=3.5 bold=1 "UID: {uid}"
//   code128 x=3 y=9 width=56 height=12 text=1 "{mac}"
//   qr x=44 y=22 size=16 "{sn}"
//
// The first item is `label` (width, height; printer optional: the queue the
// label goes to unless the print call names one). `text` draws its content
// (size = font height, bold, font = family name); `code128` a Code 128
// barcode filling width x height (text=1 prints the content below it); `qr`
// a QR code size x size. A barcode's area includes its quiet zone. The quoted content may name sub-strings as {name}
// (letters, digits, '_', '-'); "{{" and "}}" are literal braces; inside the
// quotes a backslash escapes a quote or a backslash.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/OfficeExport.h"

namespace office {

struct LabelField {
    enum Kind { Text, Code128, QrCode };
    Kind kind = Text;
    double x = 0;
    double y = 0;
    double width = 0;   // Code128
    double height = 0;  // Code128
    double size = 3;    // Text: font height; QrCode: side
    bool bold = false;
    bool humanReadable = false;  // Code128: content printed below
    std::string font;            // Text: family, empty for the default
    // The content: literal pieces and sub-string names, alternating as parsed.
    struct Piece {
        bool subString = false;
        std::string text;  // literal text, or the sub-string's name
    };
    std::vector<Piece> content;
    int line = 0;  // line in the template file
};

struct OFFICE_API LabelTemplate {
    // Bounds of what a template may ask for.
    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr size_t kMaxFields = 256;
    static constexpr double kMaxLength = 1000.0;  // millimetres

    double width = 0;
    double height = 0;
    std::string printer;
    std::vector<LabelField> fields;

    // Parses a template; nothing (and error naming the line) when malformed.
    static std::optional<LabelTemplate> parse(std::string_view text, std::string& error);
    // Reads and parses the template file at path.
    static std::optional<LabelTemplate> load(const std::string& path, std::string& error);

    // The sub-string names the fields use.
    std::set<std::string> subStrings() const;
    // A field's content with its sub-strings filled from values; names
    // without a value become empty and are added to missing.
    static std::string fill(const LabelField& field, const std::map<std::string, std::string>& values,
                            std::set<std::string>& missing);
};

}  // namespace office
