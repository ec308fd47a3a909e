#pragma once

// Byte buffer with a read offset and a write offset over a block of memory it
// may own, and a next link for chains (not owned: whoever builds a chain
// frees its members). A write that does not fit returns -1 and changes
// nothing; multi-byte integers are written big-endian. No lock: one thread at
// a time. Each buffer counts itself as "CDataBuffer" in CClassInstanceStat.

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

namespace ORLEX {

class BEDROCK_API CDataBuffer {
public:
    // No memory: base() null, capacity 0, not owning.
    CDataBuffer();
    // Allocates (and owns) n uninitialised bytes.
    explicit CDataBuffer(unsigned n);
    // The copy views the source's memory without owning it; only the source
    // releases it.
    CDataBuffer(const CDataBuffer& o);
    // Takes over the view of o; memory this buffer owned is released first.
    CDataBuffer& operator=(const CDataBuffer& o);
    virtual ~CDataBuffer();

    unsigned char* base() const { return m_data; }
    unsigned char* end() const { return m_data + m_capacity; }
    unsigned capacity() const { return m_capacity; }
    unsigned bufsize() const { return m_capacity; }

    unsigned char* rd_ptr() const { return m_data + m_readOffset; }
    // Read offset = p - base(); not checked.
    void rd_ptr(unsigned char* p) { m_readOffset = static_cast<unsigned>(p - m_data); }
    // Read offset += n; not checked.
    void rd_ptr(unsigned n) { m_readOffset += n; }
    unsigned char* wr_ptr() const { return m_data + m_writeOffset; }
    void wr_ptr(unsigned char* p) { m_writeOffset = static_cast<unsigned>(p - m_data); }
    void wr_ptr(unsigned n) { m_writeOffset += n; }

    // Unread bytes: write - read offset, 0 when read is not below write.
    unsigned length() const;
    unsigned size() const { return length(); }
    // Free bytes: capacity - write offset, 0 when write is not below capacity.
    unsigned space() const;

    // Attaches n bytes at p with the given ownership, offsets to 0. Memory the
    // buffer held before is not released; next is kept.
    void set(unsigned char* p, unsigned n, bool owns);

    // Appends n bytes: 0, or -1 (nothing written) when they do not fit.
    int write(const unsigned char* p, unsigned n);
    int copy(const unsigned char* p, unsigned n) { return write(p, n); }
    // Appends one byte: 0, or -1 when the buffer is full.
    int write(unsigned char b);
    // Appends v as 4 bytes, most significant first: 0, or -1 when they do not fit.
    int write(unsigned int v);
    // Appends n copies of b: 0, or -1 when they do not fit.
    int write_n(unsigned char b, unsigned n);

    // Moves the unread bytes to the start (read offset 0); returns 0.
    int move();
    // Grows to n bytes keeping the offsets and the unread data (never
    // shrinks): 0, or -1 for memory the buffer does not own.
    int resize(unsigned n);
    int setSize(unsigned n) { return resize(n); }
    // Both offsets to 0; the memory is kept.
    void reset();
    // The unread bytes, zero bytes included.
    CData toCData() const;
    // Deletes this buffer object.
    void release();
    // Deletes b; nothing for null (the safe form for pointers that may be null).
    static void release(CDataBuffer* b) { delete b; }

    void setNext(CDataBuffer* p) { m_next = p; }
    CDataBuffer* next() const { return m_next; }

private:
    unsigned char* m_data;
    unsigned m_capacity;
    bool m_owns;
    unsigned m_readOffset;
    unsigned m_writeOffset;
    CDataBuffer* m_next;
};

}  // namespace ORLEX
