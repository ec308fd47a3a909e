#pragma once

// A record field as the page base knows it: its address inside the page's
// record, its type code (FieldCodec.h) and its size in bytes. The four
// conversions go through the bounded field codec: a field never touches more
// than its type's width (texts: its size) from its address.

#include <cstdint>

#include "browserctl/pages/engine/FieldCodec.h"

struct tagCfgField {
    uint8_t* address = nullptr;  // into the page's record; null: no field
    int type = -1;
    int zero = 0;  // always 0
    int size = 0;  // bytes (used by the text types)

    // "%d", "%f" or the text; empty for a null address or an unknown type.
    CString ToText() const { return pages::FieldToText(Ref()); }
    // The value; 0 for a null address or an unknown type.
    int ToInt() const { return pages::FieldToInt(Ref()); }
    // 1 stored, 0 for a null address or an unknown type.
    int FromText(const CString& text) {
        pages::FieldRef r = Ref();
        return pages::FieldFromText(r, text);
    }
    // 1 stored (an unknown type stores nothing yet answers 1), 0 for a null
    // address or a text field that cannot hold the digits.
    int FromInt(int value) {
        pages::FieldRef r = Ref();
        return pages::FieldFromInt(r, value);
    }

    pages::FieldRef Ref() const {
        int width = pages::FieldWidth(type, size);
        return pages::FieldRef{address, static_cast<size_t>(width > 0 ? width : 0), 0, type, size};
    }
};
