#pragma once

// One NAL unit found in an Annex B byte stream. What data points at (the
// start code or the byte after the NAL header) depends on the operation
// that filled it; the bytes belong to the caller's buffer.
struct _NaluUnit {
    int type = -1;
    int length = 0;
    const unsigned char* data = nullptr;
};
