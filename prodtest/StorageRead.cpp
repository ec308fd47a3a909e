#include "prodtest/StorageRead.h"

#include "bedrock/ByteOrder.h"
#include "camclient/QELSdkApi.h"

namespace QCHELPER {

CallOutcome ReadStorageText(int login, StorageUnits units, std::string& text) {
    uint8_t record[kStorageRecordSize] = {};
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(sizeof record));
    int rc = QELSDK_GetDeviceConfig(login, kStorageConfig, 0, record, sizeof record, nullptr);
    CallOutcome outcome = ReadCallResult(GetConfigCall(kStorageConfig), rc);
    if (outcome == CallOutcome::Done) {
        text = StorageText(record, sizeof record, units);
    }
    return outcome;
}

}  // namespace QCHELPER
