#pragma once

#include "muxcore/MuxcoreExport.h"
#include "muxcore/NaluUnit.h"

namespace ORLEX {
namespace Media {

// Byte cursor over a caller's buffer; never owns the bytes. "Unread" is end
// minus cursor (0 at or past the end). Not thread safe.
class MUXCORE_API CAVIOBuffer {
public:
    CAVIOBuffer() = default;
    CAVIOBuffer(const unsigned char* data, int length) { set(data, length); }
    virtual ~CAVIOBuffer() = default;
    CAVIOBuffer(const CAVIOBuffer&) = default;
    CAVIOBuffer& operator=(const CAVIOBuffer&) = default;

    // Points base and cursor at data; a negative length counts as 0.
    void set(const unsigned char* data, int length);

    const unsigned char* base() const { return m_base; }
    const unsigned char* currPtr() const { return m_cursor; }
    const unsigned char* endPtr() const { return m_end; }
    int size() const { return m_size; }
    // Bytes between cursor and end, 0 at or past the end.
    int getUnRead() const { return m_cursor < m_end ? static_cast<int>(m_end - m_cursor) : 0; }
    // Bytes between base and cursor.
    int getReaded() const { return static_cast<int>(m_cursor - m_base); }
    bool eof() const { return m_cursor >= m_end; }

    // n (1..4) bytes big-endian and advance; 0 without moving when fewer are unread.
    unsigned int readint(int n);
    // Advances n, or to the end when n is not below the unread count.
    void skipBytes(int n);
    // -1 at the end, else advances one byte and returns 0.
    int moveNext();
    // Advances n when that stays before the end (returns n), else moves to the end
    // and returns the distance moved.
    int moveForward(int n);
    // Moves back n when n is below the bytes read (returns n), else to base (0).
    int moveBack(int n);
    // -1 when p lies outside [base, end], else the cursor goes to p: 0.
    int moveTo(const unsigned char* p);
    // Cursor to the first place where the pattern lies wholly in the unread bytes: 0;
    // -1 with the cursor where the search stopped.
    int findNext(const unsigned char* pattern, int length);
    // code 1: next Annex B start code (00 00 01 or 00 00 00 01), cursor on its first
    // byte. Other codes: next big-endian 32-bit value equal to code. 0 found; -1 with
    // the cursor at the end when none.
    int findNextStartCode(unsigned int code);
    // Advances to the next occurrence of b (0) or to the end (-1).
    int findNextByte(unsigned char b);
    // Next NAL unit from the cursor (start code included in unit.data/length) for
    // encode type 2 (H.264) or 3 (H.265). vclToEnd: a VCL unit takes the rest of the
    // buffer; tailToEnd: a unit without a start code behind it ends at the buffer end.
    // 0 found (cursor behind the unit); -1 none or incomplete (cursor back on it).
    int readOneNal(int encodeType, _NaluUnit& unit, bool vclToEnd, bool tailToEnd);

private:
    const unsigned char* m_base = nullptr;
    int m_size = 0;
    const unsigned char* m_cursor = nullptr;
    const unsigned char* m_end = nullptr;
};

}  // namespace Media
}  // namespace ORLEX
