#include "muxcore/CDemux.h"

#include <cstring>

#include "muxcore/CMpegTSDemuxImp.h"

namespace ORLEX {
namespace Media {

CDemux::CDemux() = default;

CDemux::~CDemux() = default;

int CDemux::init(const char* container) {
    if (container == nullptr) {
        return -1;
    }
    m_imp.reset();
    if (std::strcmp(container, "MPEGTS") == 0) {
        m_imp.reset(new CMpegTSDemuxImp());
        m_initialised = true;
        return 0;
    }
    m_initialised = false;
    return -1;
}

int CDemux::init(const char* container, CIFrameOwner* owner) {
    int r = init(container);
    if (m_imp) {
        m_imp->setOwner(owner);
    }
    return r;
}

int CDemux::inputData(const unsigned char* data, int length) {
    if (m_imp) {
        m_imp->input(data, length);
    }
    return 0;
}

int CDemux::flush() {
    return m_imp ? m_imp->flush() : -1;
}

void CDemux::setProgram(int programNumber) {
    if (m_imp) {
        m_imp->setProgram(programNumber);
    }
}

void CDemux::setNoVclNalCache(bool v) {
    if (m_imp) {
        m_imp->setNoVclNalCache(v);
    }
}

void CDemux::setFilterNoVclNal(bool v) {
    if (m_imp) {
        m_imp->setFilterNoVclNal(v);
    }
}

bool CDemux::getNoVclNalCache() const {
    return m_imp ? m_imp->getNoVclNalCache() : false;
}

bool CDemux::getFilterNoVclNal() const {
    return m_imp ? m_imp->getFilterNoVclNal() : false;
}

void CDemux::toStream(std::ostream& os) const {
    if (m_imp) {
        m_imp->toStream(os);
    }
}

}  // namespace Media
}  // namespace ORLEX
