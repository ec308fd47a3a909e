#pragma once

// Barcode symbols encoded by libzint, as dark rectangles in module units
// (quiet zones included), ready to be scaled onto a page.

#include <string>
#include <vector>

#include "platform/office/OfficeExport.h"

namespace office {

struct BarcodeSymbol {
    struct Bar {
        double x, y, width, height;
    };
    double width = 0;   // in modules, quiet zones included
    double height = 0;
    std::vector<Bar> bars;
};

enum class BarcodeKind { Code128, QrCode };

// Encodes UTF-8 data. Code 128 carries Latin-1 text (other characters are an
// error); QR codes carry any UTF-8. False with error (from libzint) when the
// data cannot be encoded, is empty or too long.
OFFICE_API bool encodeBarcode(BarcodeKind kind, const std::string& data, BarcodeSymbol& symbol,
                              std::string& error);

}  // namespace office
