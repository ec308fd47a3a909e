#pragma once

// Small control helpers the decoder pages share: showing, rectangles, drop
// lists by item data, the remote device kinds, and UTF-8 text fields.

#include <cstddef>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/DecoderAbility.h"
#include "platform/mfc/Mfc.h"

namespace pages::decoder {

constexpr int kNoSelection = -0x7FFFFFFF;

KQ410_API void ShowControl(CWnd& page, int id, bool shown);
// A child's rectangle in the page's client coordinates (empty when missing).
KQ410_API CRect ChildRect(CWnd& page, int id);
// Selects the item whose data equals value; no such item leaves the list as it was.
KQ410_API void SelectByData(CWnd& page, int id, int value);
// The item data of the selection, kNoSelection when none is valid.
KQ410_API int SelectedData(CWnd& page, int id);
// The kinds the ability offers, bit 0 (kind 0 "DE_IPC") first, then bit 1 (kind 18 "Onvif").
KQ410_API void FillKinds(CWnd& page, int id, const DecoderAbility& ability, const CString& ipc,
                         const CString& onvif);

// The text of a UTF-8 field of size bytes (terminated unless it fills the field).
KQ410_API CString Utf8FieldText(const uint8_t* field, size_t size);
// Zero-fills the field and copies at most maxBytes of text's UTF-8 into it.
KQ410_API void StoreUtf8Field(const CString& text, uint8_t* field, size_t size, size_t maxBytes);

}  // namespace pages::decoder
