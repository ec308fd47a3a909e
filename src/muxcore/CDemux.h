#pragma once

#include <memory>
#include <ostream>

#include "muxcore/MediaFrameInfo.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

class CDemuxImp;

// Demultiplexer front: creates the implementation for a container name and
// passes the container bytes to it. One thread; frames reach the owner
// during inputData and flush.
//
// Limits a caller can meet (transport streams): input may be cut anywhere
// (an incomplete packet waits for the next call; after garbage, reading
// resumes at the next packet); video only, H.264 and H.265; an access unit
// above 512 KiB is dropped whole; one program's video is followed (see
// setProgram); the last unit comes with the next PES start or flush().
class MUXCORE_API CDemux {
public:
    CDemux();
    virtual ~CDemux();
    CDemux(const CDemux&) = delete;
    CDemux& operator=(const CDemux&) = delete;

    // "MPEGTS" (exactly) creates the transport stream demultiplexer: 0; else -1.
    int init(const char* container);
    // init, then sets the owner (not owned) when an implementation exists.
    int init(const char* container, CIFrameOwner* owner);
    // Passes the bytes on; always 0 (nothing happens before a successful init).
    virtual int inputData(const unsigned char* data, int length);
    // End of input: delivers the last access unit still gathered. 0, -1 without init.
    int flush();
    // A transport stream with several programs: the program_number whose video is
    // followed; 0 (the default) follows the first program in PAT order that has a
    // video stream. Give it before the first input.
    void setProgram(int programNumber);
    void setNoVclNalCache(bool v);
    void setFilterNoVclNal(bool v);
    bool getNoVclNalCache() const;
    bool getFilterNoVclNal() const;
    // Buffer statistics of the implementation; nothing without one.
    void toStream(std::ostream& os) const;

private:
    std::unique_ptr<CDemuxImp> m_imp;
    bool m_initialised = false;
};

}  // namespace Media
}  // namespace ORLEX
