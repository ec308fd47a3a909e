#include "muxcore/CMux.h"

#include <cstring>

#include "bedrock/Logging.h"
#include "muxcore/CMpegTSMuxImp.h"

namespace ORLEX {
namespace Media {

CMux::CMux() = default;

CMux::~CMux() = default;

int CMux::init(const char* container) {
    if (container == nullptr) {
        return -1;
    }
    m_imp.reset();
    if (std::strcmp(container, "MPEGTS") == 0) {
        m_imp.reset(new CMpegTSMuxImp());
        return 0;
    }
    ORLEX_LOG_ERROR("unsupported mux target container " << container);
    return -1;
}

void CMux::setOwner(CIMuxOwner* owner) {
    if (m_imp) {
        m_imp->setOwner(owner);
    }
}

int CMux::inputData(T_MediaFrameInfo& frame) {
    return m_imp ? m_imp->input(frame) : -1;
}

int CMux::addMedia(const T_MediaInfo& info) {
    return m_imp ? m_imp->addMedia(info) : -1;
}

}  // namespace Media
}  // namespace ORLEX
