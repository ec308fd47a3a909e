#pragma once

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// Base of objects that other threads' callbacks may still reach, so that they
// must not be deleted inside their own callbacks: release() hands the object
// to the task schedule, which deletes it on the schedule thread a given number
// of seconds later. This is the one place such objects delete themselves.
// Derive from it beside the main base; deleting through it deletes the whole
// object (virtual destructor).
class WIRECORE_API CDelayDelete {
public:
    // The name (at most 127 characters kept) only tells objects apart in a debugger.
    explicit CDelayDelete(const char* name);
    CDelayDelete(const CDelayDelete& other);
    CDelayDelete& operator=(const CDelayDelete& other);
    virtual ~CDelayDelete();

    // Gives the object up: it is deleted on the schedule thread once `seconds`
    // have passed (0 = next pass, normally within two seconds). The caller
    // must not use it afterwards; other holders have those seconds to drop it.
    void release(int seconds);

    // Deletes a CDelayDelete handed over as an untyped pointer; null does
    // nothing. The pointer must be the CDelayDelete part of the object (what
    // release() schedules).
    static void deleteInstance(void* p);

    // A deleter for pointers of type T handed out as void* (a service factory
    // gives its host deleteAs<TheService>): deletes through the type the
    // pointer really has, whatever the position of the CDelayDelete base.
    template <class T>
    static void deleteAs(void* p) {
        delete static_cast<T*>(p);
    }

    // The name given at construction.
    const char* name() const { return m_name; }

private:
    char m_name[128];
};

}  // namespace Net
}  // namespace ORLEX
