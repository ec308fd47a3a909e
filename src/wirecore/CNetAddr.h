#pragma once

#include "wirecore/WirecoreExport.h"

#include <ace/INET_Addr.h>

#include <string>

namespace ORLEX {
namespace Net {

// Address value of every TCP and UDP interface: IP text (at most 49
// characters kept) and a port. Text form "%s:%d". Never fails.
class WIRECORE_API CNetAddr {
public:
    static const int IP_SIZE = 50;

    // Empty IP text, port 0.
    CNetAddr();
    // Copies at most 49 characters of ip (null = empty).
    CNetAddr(const char* ip, unsigned int port);
    CNetAddr(const CNetAddr& other);
    CNetAddr& operator=(const CNetAddr& other);

    // Equal ports and byte-for-byte equal IP texts.
    bool operator==(const CNetAddr& other) const;
    bool operator!=(const CNetAddr& other) const { return !(*this == other); }

    // Stores at most 49 characters of ip (null = empty); 0.
    int SetIPAddr(const char* ip);
    // Stores the port; 0.
    int SetPortAddr(int port);
    const char* GetIP() const { return m_ip; }
    int GetPort() const { return m_port; }

    // Host text and port of an ACE address; 0.
    int FromINetAddr(const ACE_INET_Addr& addr);
    // "ip:port".
    std::string ToString() const;
    // The ACE address's own numeric text.
    static std::string INetAddrToString(const ACE_INET_Addr& addr);

private:
    char m_ip[IP_SIZE];
    int m_port;
};

// A connection's two ends: the peer (client) and the local end (server).
struct WIRECORE_API _SockAddr {
    CNetAddr clientAddr;
    CNetAddr serverAddr;
};

}  // namespace Net
}  // namespace ORLEX
