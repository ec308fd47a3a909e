#include "prodtest/DeviceContext.h"

#include <cstring>

#include "prodtest/TextConvert.h"

namespace QCHELPER {

DeviceContextPtr MakeDeviceContext(const QELSDK::QELDEVSEARCHINFOREQ& record) {
    auto context = std::make_shared<QELDEVCONTEXT>();
    std::memset(context.get(), 0, sizeof(QELDEVCONTEXT));
    std::memcpy(&context->record, &record, sizeof record);
    return context;
}

#define QEL_FIELD_TEXT(name, field)                                \
    std::string name(const QELSDK::QELDEVSEARCHINFOREQ& r) {       \
        return FieldText(r.payload.field, sizeof r.payload.field); \
    }

QEL_FIELD_TEXT(DeviceName, devName)
QEL_FIELD_TEXT(DeviceAddress, ip)
QEL_FIELD_TEXT(DeviceMac, mac)
QEL_FIELD_TEXT(DeviceUuid, uuid)
QEL_FIELD_TEXT(DeviceSoftwareVersion, swVersion)
QEL_FIELD_TEXT(DeviceHardwareVersion, hwVersion)

#undef QEL_FIELD_TEXT

}  // namespace QCHELPER
