#pragma once

// Device side of one firmware upgrade over TCP: login packet, file information, the raw file
// (stored with its SHA-256), then progress packets up to 101. Runs on its connection's thread.

#include <string>

#include "tools/devsim/SimContext.h"

namespace devsim {

class UpgradeSession {
public:
    UpgradeSession(SimContext& ctx, SimDevice& dev, int fd);
    // Runs the whole session; returns when it ended (the caller closes the socket).
    void run();

    // Keeps letters, digits, '.', '-' and '_' of a name from the peer; the rest becomes '_'.
    static std::string safeName(const std::string& name);

private:
    bool sendPacket(uint16_t type, uint16_t flag, uint16_t progress);
    bool receiveFile(uint32_t size, const std::string& name);
    void reportProgress();

    SimContext& m_ctx;
    SimDevice& m_dev;
    int m_fd;
};

}  // namespace devsim
