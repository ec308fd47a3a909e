#pragma once

#include "wirecore/CITCPManager.h"
#include "wirecore/WirecoreExport.h"

class ACE_Message_Block;
struct iovec;

namespace ORLEX {
namespace Net {

// A read cursor over a T_IOBuf array (borrowed, valid while the view is used).
// Segments with a null pointer or a negative length count as empty.
class WIRECORE_API CIOBufVec {
public:
    CIOBufVec(const T_IOBuf* bufs, int count);
    virtual ~CIOBufVec() = default;

    unsigned total() const { return m_total; }
    // Bytes not yet consumed.
    unsigned remaining() const { return m_total - m_consumed; }
    // Moves the cursor to byte n from the start; 0, or -1 when n > total.
    int skip(unsigned n);
    // Copies from the cursor into the block's free space, crossing segments;
    // the bytes copied, or -1 when nothing is left.
    int fill(ACE_Message_Block* block);
    // Describes the bytes from the cursor on in at most max entries (for a
    // gathered write that needs no copy); the number of entries filled.
    int gather(iovec* out, int max) const;

private:
    static unsigned segLen(const T_IOBuf& b) {
        return (b.data == nullptr || b.length < 0) ? 0u : static_cast<unsigned>(b.length);
    }

    const T_IOBuf* m_bufs;
    int m_count;
    unsigned m_total = 0;
    unsigned m_consumed = 0;
    int m_index = 0;
    unsigned m_pos = 0;  // offset inside segment m_index
};

}  // namespace Net
}  // namespace ORLEX
