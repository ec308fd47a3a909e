#include "platform/office/BarcodeEncoder.h"

#include <zint.h>

#include <memory>

namespace office {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

bool encodeBarcode(BarcodeKind kind, const std::string& data, BarcodeSymbol& out,
                   std::string& error) {
    if (data.empty()) {
        error = "no data to encode";
        return false;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        error = "out of memory";
        return false;
    }
    symbol->symbology = kind == BarcodeKind::Code128 ? BARCODE_CODE128 : BARCODE_QRCODE;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;  // the renderer prints the text itself
    symbol->output_options = BARCODE_QUIET_ZONES;
    symbol->warn_level = WARN_DEFAULT;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
        static_cast<int>(data.size()), 0);
    if (result >= ZINT_ERROR || symbol->vector == nullptr) {
        error = symbol->errtxt[0] ? symbol->errtxt : "cannot encode the data";
        return false;
    }
    out = BarcodeSymbol();
    out.width = symbol->vector->width;
    out.height = symbol->vector->height;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
        if (r->colour == -1 || r->colour == 7) {  // foreground or black
            out.bars.push_back({r->x, r->y, r->width, r->height});
        }
    }
    return true;
}

}  // namespace office
