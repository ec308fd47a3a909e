#include "browserctl/pages/system/SystemRecord.h"

#include "bedrock/ByteOrder.h"

namespace syspages {

void SystemToGeneral(const uint8_t* system, uint8_t* general, bool withDaylight) {
    if (withDaylight) {
        general[kGenDaylight] = system[kDaylightSwitch];
    }
    general[kGenDateFormat] = system[kSysDateFormat];
    general[kGenSeparator] = system[kSysSeparator];
    general[kGenTimeFormat] = system[kSysTimeFormat];
    general[kGenLanguage] = system[kSysLanguage];
    general[kGenDiskFull] = static_cast<uint8_t>(ORLEX::Bytes::loadLE32(system + kSysFlags) & 1);
    ORLEX::Bytes::storeLE16(general + kGenMachine,
                            static_cast<uint16_t>(ORLEX::Bytes::loadLE32(system + kSysMachine)));
    general[kGenStandard] = system[kSysStandard];
}

void GeneralToSystem(const uint8_t* general, uint8_t* system) {
    system[kSysDateFormat] = general[kGenDateFormat];
    system[kSysSeparator] = general[kGenSeparator];
    system[kSysTimeFormat] = general[kGenTimeFormat];
    system[kSysLanguage] = general[kGenLanguage];
    const uint32_t flags =
        (ORLEX::Bytes::loadLE32(system + kSysFlags) & ~1u) | (general[kGenDiskFull] != 0 ? 1u : 0u);
    ORLEX::Bytes::storeLE32(system + kSysFlags, flags);
    ORLEX::Bytes::storeLE32(system + kSysMachine, ORLEX::Bytes::loadLE16(general + kGenMachine));
    system[kSysStandard] = general[kGenStandard];
}

bool DaylightWeekMode(const uint8_t* block52) {
    return ORLEX::Bytes::loadLE32(block52 + 8) != 0 || ORLEX::Bytes::loadLE32(block52 + 32) != 0;
}

}  // namespace syspages
