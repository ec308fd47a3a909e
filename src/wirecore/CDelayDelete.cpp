#include "wirecore/CDelayDelete.h"

#include "wirecore/CTaskSchedule.h"

#include "bedrock/StringUtil.h"

#include <cstring>

namespace ORLEX {
namespace Net {

namespace {

void copyName(char (&dst)[128], const char* src) {
    ORLEX::strncpy_s(dst, src != nullptr ? src : "", sizeof(dst));
}

}  // namespace

CDelayDelete::CDelayDelete(const char* name) {
    copyName(m_name, name);
}

CDelayDelete::CDelayDelete(const CDelayDelete& other) {
    copyName(m_name, other.m_name);
}

CDelayDelete& CDelayDelete::operator=(const CDelayDelete& other) {
    if (this != &other) {
        copyName(m_name, other.m_name);
    }
    return *this;
}

CDelayDelete::~CDelayDelete() = default;

void CDelayDelete::release(int seconds) {
    CTaskSchedule::instance().schedule(seconds, &CDelayDelete::deleteInstance,
                                       static_cast<void*>(this));
}

void CDelayDelete::deleteInstance(void* p) {
    if (p != nullptr) {
        delete static_cast<CDelayDelete*>(p);
    }
}

}  // namespace Net
}  // namespace ORLEX
