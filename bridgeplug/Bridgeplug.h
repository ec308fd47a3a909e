#pragma once

// The exports of bridgeplug: the factory of the device interface and the library's default
// class, function and variable (nothing in the system uses those three).

#include "bridgeplug/CSDKBase.h"

#define BRIDGEPLUG_API __attribute__((visibility("default")))

extern "C" {
// Kind 1: a new CSDKKD27 (every member zero); any other kind, or no memory: null.
BRIDGEPLUG_API CSDKBase* CreateObject(int kind);
// Releases an object of CreateObject; null does nothing. No operation of it runs.
BRIDGEPLUG_API void DestoryObject(CSDKBase* object);
}

// The library's default class: a constructor and an assignment that do nothing.
class BRIDGEPLUG_API Cbridgeplug {
public:
    Cbridgeplug();
    Cbridgeplug& operator=(const Cbridgeplug& other);
};

// Returns 42.
BRIDGEPLUG_API int fnbridgeplug();
// 0.
extern BRIDGEPLUG_API int nbridgeplug;
