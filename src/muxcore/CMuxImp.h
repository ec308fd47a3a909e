#pragma once

#include "muxcore/MediaFrameInfo.h"
#include "muxcore/MuxcoreExport.h"

// A stream given to a multiplexer: frames name it in their stream field.
struct T_MediaInfo {
    int stream = 0;
    int mediaType = 0;  // 1 video, 2 audio
    int encodeType = 0;
};

namespace ORLEX {
class CDataBuffer;

namespace Media {

// Receiver of multiplexed packets.
class CIMuxOwner {
public:
    virtual ~CIMuxOwner() = default;
    // first: a chain (next links) that together holds exactly one 188-byte packet; read
    // each buffer from rd_ptr to wr_ptr. Valid only during the call, on the thread
    // that called inputData.
    virtual void onMuxPacket(ORLEX::CDataBuffer* first) = 0;
};

// Base of the container implementations behind CMux.
class MUXCORE_API CMuxImp {
public:
    virtual ~CMuxImp() = default;
    // One frame; 0 or -1.
    virtual int input(T_MediaFrameInfo& frame) = 0;
    // One stream; 0 or -1.
    virtual int addMedia(const T_MediaInfo& info) = 0;
    void setOwner(CIMuxOwner* owner) { m_owner = owner; }

protected:
    CIMuxOwner* m_owner = nullptr;
};

}  // namespace Media
}  // namespace ORLEX
