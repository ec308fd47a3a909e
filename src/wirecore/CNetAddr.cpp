#include "wirecore/CNetAddr.h"

#include "bedrock/StringUtil.h"

#include <cstdio>
#include <cstring>

namespace ORLEX {
namespace Net {

namespace {

// Longer texts are cut to 49 characters; the field stays zero-filled.
void copyIp(char (&dst)[CNetAddr::IP_SIZE], const char* src) {
    memset(dst, 0, sizeof(dst));
    ORLEX::strncpy_s(dst, src != nullptr ? src : "", sizeof(dst));
}

}  // namespace

CNetAddr::CNetAddr() : m_port(0) {
    memset(m_ip, 0, sizeof(m_ip));
}

CNetAddr::CNetAddr(const char* ip, unsigned int port) : m_port(static_cast<int>(port)) {
    copyIp(m_ip, ip);
}

CNetAddr::CNetAddr(const CNetAddr& other) : m_port(other.m_port) {
    copyIp(m_ip, other.m_ip);
}

CNetAddr& CNetAddr::operator=(const CNetAddr& other) {
    if (this != &other) {
        copyIp(m_ip, other.m_ip);
        m_port = other.m_port;
    }
    return *this;
}

bool CNetAddr::operator==(const CNetAddr& other) const {
    return m_port == other.m_port && strcmp(m_ip, other.m_ip) == 0;
}

int CNetAddr::SetIPAddr(const char* ip) {
    copyIp(m_ip, ip);
    return 0;
}

int CNetAddr::SetPortAddr(int port) {
    m_port = port;
    return 0;
}

int CNetAddr::FromINetAddr(const ACE_INET_Addr& addr) {
    char host[INET6_ADDRSTRLEN + 1] = {0};
    SetIPAddr(addr.get_host_addr(host, sizeof(host)) != nullptr ? host : "");
    SetPortAddr(static_cast<int>(static_cast<unsigned short>(addr.get_port_number())));
    return 0;
}

std::string CNetAddr::ToString() const {
    char buf[257] = {0};
    snprintf(buf, sizeof(buf), "%s:%d", m_ip, m_port);
    return buf;
}

std::string CNetAddr::INetAddrToString(const ACE_INET_Addr& addr) {
    char buf[256] = {0};
    addr.addr_to_string(buf, sizeof(buf) - 1, 1);
    return buf;
}

}  // namespace Net
}  // namespace ORLEX
