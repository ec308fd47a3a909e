#pragma once

// Small blocking socket helpers of the simulator: waits are poll-based, bounded, and give up
// when the simulator stops.

#include <netinet/in.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace devsim {

enum class IoResult { kOk, kClosed, kTimeout, kStopped };

// Reads exactly len bytes; the time-out applies to each wait for more data.
IoResult readFull(int fd, void* buf, size_t len, int timeoutMs, const std::atomic<bool>& stop);
// Writes all bytes (MSG_NOSIGNAL); false on error or stop.
bool writeFull(int fd, const void* buf, size_t len, const std::atomic<bool>& stop);
// Waits until the peer closes or stop is set, at most timeoutMs, without reading.
void waitPeerClose(int fd, int timeoutMs, const std::atomic<bool>& stop);

// Dotted IPv4 text to an address in network order; false when it does not parse.
bool parseIpv4(const std::string& text, in_addr* out);
sockaddr_in makeAddr(const std::string& ip, uint16_t port);
std::string addrText(const sockaddr_in& a);

// Interface index of a name (0 when unknown or empty).
unsigned interfaceIndex(const std::string& name);

// Joins group on the interface named iface (by route when empty; on every interface when no
// route leads to the group). False with *error when no join worked.
bool joinGroup(int fd, const std::string& group, const std::string& iface, std::string* error);

}  // namespace devsim
