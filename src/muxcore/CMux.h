#pragma once

#include <memory>

#include "muxcore/CMuxImp.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// Multiplexer front: creates the implementation for a container name. One
// thread; packets reach the owner during inputData.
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
