#pragma once

#include <memory>

#include "muxcore/CMuxImp.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// Multiplexer front: creates the implementation for a container name. One
// thread; packets reach the owner during inputData. The transport stream
// multiplexer carries H.264 only, writes PTS (no DTS) 200 ms ahead of a PCR
// that follows the largest frame time so far, and marks a discontinuity when
// the time goes back by more than a second.
class MUXCORE_API CMux {
public:
    CMux();
    virtual ~CMux();
    CMux(const CMux&) = delete;
    CMux& operator=(const CMux&) = delete;

    // "MPEGTS" creates the transport stream multiplexer: 0; other names are logged, -1.
    int init(const char* container);
    // The owner (not owned) of the packets; nothing without an implementation.
    void setOwner(CIMuxOwner* owner);
    // One frame; -1 without an implementation.
    virtual int inputData(T_MediaFrameInfo& frame);
    // One stream; -1 without an implementation.
    virtual int addMedia(const T_MediaInfo& info);

private:
    std::unique_ptr<CMuxImp> m_imp;
};

}  // namespace Media
}  // namespace ORLEX
