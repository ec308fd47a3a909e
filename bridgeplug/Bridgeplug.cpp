#include "bridgeplug/Bridgeplug.h"

#include <new>

#include "bridgeplug/CSDKKD27.h"

extern "C" {

CSDKBase* CreateObject(int kind) {
    if (kind != 1) {
        return nullptr;
    }
    return new (std::nothrow) CSDKKD27();
}

void DestoryObject(CSDKBase* object) {
    // The interface has no virtual destructor: every object is a CSDKKD27 (final).
    delete static_cast<CSDKKD27*>(object);
}

}  // extern "C"

Cbridgeplug::Cbridgeplug() = default;

Cbridgeplug& Cbridgeplug::operator=(const Cbridgeplug&) {
    return *this;
}

int fnbridgeplug() {
    return 42;
}

int nbridgeplug = 0;
