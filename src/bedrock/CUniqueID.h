#pragma once

// Base class giving every object a process-unique number from one sequence
// that starts at 1 when bedrock is loaded (wraps to 0 after 4294967295).
// Thread-safe.

#include <cstdint>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class BEDROCK_API CUniqueID {
public:
    // Takes the next number of the sequence.
    CUniqueID();
    // A copy carries its source's number.
    CUniqueID(const CUniqueID& o) = default;
    CUniqueID& operator=(const CUniqueID& o) = default;
    virtual ~CUniqueID();

    uint32_t uniqueId() const { return m_uniqueId; }
    // Takes the next number of the same sequence, for code without the base.
    static uint32_t generateUniqueId();

private:
    uint32_t m_uniqueId;
};

}  // namespace ORLEX
