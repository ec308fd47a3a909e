#pragma once

#include "muxcore/CDemuxBase.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// Base of the container implementations behind CDemux.
class MUXCORE_API CDemuxImp : public CDemuxBase {
public:
    // Delivers what is still gathered when the input has ended. 0.
    virtual int flush() { return 0; }
    // The program to follow, for containers that carry several (0: the first).
    virtual void setProgram(int /*programNumber*/) {}
};

}  // namespace Media
}  // namespace ORLEX
