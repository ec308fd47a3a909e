#pragma once

// The three probes of the LAN device search, run by the search dialog's
// worker thread: the private broadcast probe (kind 0), the HDS multicast
// search (kind 1) and the WS-Discovery probe (kind 2). Each adds records
// until 128 are held and returns how many it added; its receive loop ends
// when a stop is asked, the count reaches 128, or nothing new arrived
// within its window. Receivers bind the wildcard address (or join the
// group); sends leave by the configured interface when one is named
// (SO_BINDTODEVICE for the broadcast, IP_MULTICAST_IF for the groups).
// One thread at a time; the flags may be written by any thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/dialogs/LanSearchRecords.h"

namespace lansearch {

// Ports, groups and windows of the probes (settings "lansearch.*").
struct LanProbeSettings {
    std::string iface;  // the interface the probes leave by; empty: by route
    uint16_t broadcastSendPort = 5003;
    uint16_t broadcastPort = 6000;
    uint16_t broadcastReplyPort = 6001;
    std::string broadcastAddress = "255.255.255.255";
    int broadcastWindowMs = 300;
    std::string hdsGroup = "239.127.127.251";
    uint16_t hdsPort = 50101;
    int hdsWindowMs = 300;
    std::string wsdGroup = "239.255.255.250";
    uint16_t wsdPort = 3702;
    uint16_t wsdSendPort = 2254;
    int wsdWindowMs = 500;

    // The defaults above, overridden by the program's settings.
    static LanProbeSettings FromConfig();
};

class KQ410_API CLanProbes {
public:
    // stop and searching are polled by the loops: a set stop or a cleared
    // searching flag ends them. The flags outlive the object.
    CLanProbes(const LanProbeSettings& settings, const std::atomic<bool>& stop,
               const std::atomic<bool>& searching);

    int RunBroadcast();
    int RunHds();
    int RunWsDiscovery();

    // The records found so far (at most 128).
    const std::vector<SearchRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

private:
    bool Stopped() const { return m_stop.load() || !m_searching.load(); }
    bool Full() const { return m_records.size() >= kMaxRecords; }
    // Adds r unless a record this probe added (from index first on) is the same device.
    bool AddNew(size_t first, const SearchRecord& r,
                bool (*same)(const SearchRecord&, const SearchRecord&));
    // Receives from the sockets until the loop ends; take(socket index, bytes)
    // answers whether the datagram added a record (which restarts the window).
    template <typename Take>
    void Receive(const std::vector<int>& fds, int windowMs, size_t maxBytes, Take take);

    LanProbeSettings m_settings;
    const std::atomic<bool>& m_stop;
    const std::atomic<bool>& m_searching;
    std::vector<SearchRecord> m_records;
};

}  // namespace lansearch
