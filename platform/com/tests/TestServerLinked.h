#pragma once

#include "platform/com/tests/TestServer.h"

namespace comtest {

// The factory of the linked test class (made on first use).
COleObjectFactory& LinkedFactory();

}  // namespace comtest
