#pragma once

// What a description's predicates may look at: the page's records (as last
// read; a failed read reads as zeros, the records being cleared beforehand),
// whether each answered, the device information, the record form in use and
// the controls' current state. Reads outside a record give 0.

#include "browserctl/core/Kq410Export.h"
#include <cstddef>
#include <cstdint>

#include "bedrock/ByteOrder.h"
#include "platform/mfc/CString.h"

namespace pages {

class KQ410_API PageFacts {
public:
    virtual ~PageFacts() = default;

    // The bytes of record index (null and 0 for an unknown index).
    virtual const uint8_t* RecordBytes(int index) const = 0;
    virtual size_t RecordLength(int index) const = 0;
    // True when the last read of the record answered 1.
    virtual bool Answered(int index) const = 0;
    // Byte n of the 53-byte device information (byte 52: the channel count).
    virtual uint8_t InfoByte(int n) const = 0;
    // True while the page uses its newer record form.
    virtual bool Newer() const = 0;
    // The selected position of a combo (-1: none or missing).
    virtual int Selection(int control) const = 0;
    // True when a check box or radio button is checked.
    virtual bool Checked(int control) const = 0;
    // A control's text (empty when missing).
    virtual CString ControlText(int control) const = 0;

    uint32_t Byte(int index, size_t offset) const {
        const uint8_t* p = RecordBytes(index);
        return p && offset < RecordLength(index) ? p[offset] : 0;
    }
    uint32_t U16(int index, size_t offset) const {
        uint16_t v = 0;
        const uint8_t* p = RecordBytes(index);
        return p && ORLEX::Bytes::loadLE16(p, RecordLength(index), offset, v) ? v : 0;
    }
    uint32_t U32(int index, size_t offset) const {
        uint32_t v = 0;
        const uint8_t* p = RecordBytes(index);
        return p && ORLEX::Bytes::loadLE32(p, RecordLength(index), offset, v) ? v : 0;
    }
    int32_t I32(int index, size_t offset) const { return static_cast<int32_t>(U32(index, offset)); }
};

}  // namespace pages
