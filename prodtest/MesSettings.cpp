#include "prodtest/MesSettings.h"

namespace QCHELPER {

MesSettings& GetMesSettings() {
    static MesSettings settings;
    return settings;
}

bool IsMesEnabled() {
    return GetMesSettings().mesEnabled;
}

bool IsUidVerifyEnabled() {
    return GetMesSettings().uidVerify;
}

bool IsMacPostBackEnabled() {
    return GetMesSettings().macPostBack;
}

bool IsUidFilterEnabled() {
    return GetMesSettings().uidRegex;
}

int GetMesManufacturer() {
    return GetMesSettings().mesType;
}

void SetMesManufacturer(int type) {
    if (type == 1 || type == 2) {
        GetMesSettings().mesType = type;
    }
}

std::string GetMesManufacturerCode() {
    switch (GetMesManufacturer()) {
        case 1:
            return "JQP";
        case 2:
            return "ZLW";
        default:
            return {};
    }
}

}  // namespace QCHELPER
