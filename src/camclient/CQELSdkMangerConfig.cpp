// Configuration over the search channel.

#include <cstring>

#include "bedrock/Logging.h"
#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkCodec.h"

using namespace QELSDK;

int CQELSdkManger::_advDeviceConfig(const uint16_t id[2], int cmd, const void* in, int inLen,
                                    void* out, int outLen, int timeoutMs) {
    NETMSGPACKET request;
    uint16_t expectedType = 0;
    int rc = makeConfigRequest(id, cmd, in, inLen, out, outLen, request, &expectedType);
    if (rc == 0) {
        NETMSGPACKET expected;
        std::memset(&expected, 0, sizeof expected);
        expected.head.type = expectedType;
        expected.head.id0 = request.head.id0;
        expected.head.id1 = request.head.id1;
        rc = _advConfigExchange(request, expected, timeoutMs, searchMode());
        if (rc == 0) {
            copyConfigReply(cmd, expected, out, outLen);
        }
    }
    // The key and the payload stay out of the log.
    ORLEX_LOG_INFO("search-channel cmd " << cmd << " device " << (id ? id[0] : 0) << "/"
                                         << (id ? id[1] : 0) << " result " << rc);
    if (rc != 0) {
        setLastError(rc);
    }
    return rc;
}

int CQELSdkManger::_advConfigExchange(const NETMSGPACKET& request, NETMSGPACKET& expected,
                                      int timeoutMs, int mode) {
    bool matched = false;
    const uint16_t type = expected.head.type;
    const uint16_t id0 = expected.head.id0;
    // A reply matches on its type and the first device id (devices may fill
    // the second id differently in replies); a stray packet (type 0, another
    // device, another command) never counts as success.
    PacketHandler matcher = [&](const NETMSGPACKET* p) -> bool {
        if (p == nullptr) {
            return true;
        }
        if (p->head.type != type || p->head.id0 != id0) {
            return true;
        }
        matched = true;
        std::memcpy(&expected, p, sizeof expected);
        return false;
    };
    unsigned wait = timeoutMs > 0 ? static_cast<unsigned>(timeoutMs) : 0;
    if (_transact(&request, 0, matcher, wait, mode) != 0) {
        return -1;
    }
    return matched ? 0 : kErrNoReply;
}
