#pragma once

// The automation layer (COM stand-in) in one include: values (VARIANT,
// BSTR, SAFEARRAY and their owners), the interfaces, the client driver, the
// server tables, modules and factories, the registry and the library
// functions. README.md tells how the pieces fit.

#include "platform/com/Bstr.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CDispatchObject.h"
#include "platform/com/CEventSink.h"
#include "platform/com/COleDispatchDriver.h"
#include "platform/com/COleException.h"
#include "platform/com/COleObjectFactory.h"
#include "platform/com/COleSafeArray.h"
#include "platform/com/COleVariant.h"
#include "platform/com/CRegistry.h"
#include "platform/com/CServerModule.h"
#include "platform/com/ComApi.h"
#include "platform/com/ComCat.h"
#include "platform/com/ComInterfaces.h"
#include "platform/com/ComTypes.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Guid.h"
#include "platform/com/Registration.h"
#include "platform/com/SafeArray.h"
#include "platform/com/ToVariant.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/Variant.h"
