#pragma once

// One relay login: its port mappings, and the UID lookup in the mapping file.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kvx/KvxExport.h"
#include "platform/kvx/PortForward.h"

namespace kvx {

class KVX_API KvxRelay {
public:
    ~KvxRelay();

    // Finds the device of uid in the mapping file: ip and port. False when unknown.
    static bool resolve(const std::string& mappingFile, const std::string& uid, std::string* ip,
                        uint16_t* port);

    // Maps uid; *localPort gets the local port. KVX_OK or KVX_ERR_*.
    int32_t addPort(const std::string& mappingFile, const std::string& uid, uint16_t* localPort,
                    int timeoutMs);
    // Removes the mapping of localPort. KVX_OK or KVX_ERR_NO_MAPPING.
    int32_t delPort(uint16_t localPort);
    // Stops every mapping.
    void closeAll();

private:
    std::mutex m_mutex;
    std::map<uint16_t, std::unique_ptr<PortForward>> m_ports;
};

}  // namespace kvx
