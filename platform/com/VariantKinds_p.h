#pragma once

// Internal to the com stand-in (not part of its API).

#include "platform/com/Variant.h"

namespace com {

// True for a kind VariantClear and VariantCopy handle.
bool IsKnownKind(VARTYPE vt);

}  // namespace com
