#pragma once

// CRunnable: work that a thread runs.

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class BEDROCK_API CRunnable {
public:
    virtual ~CRunnable() = default;
    // The work; runs on the thread it was handed to.
    virtual void run() = 0;
};

}  // namespace ORLEX
