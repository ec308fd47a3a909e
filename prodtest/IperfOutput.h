#pragma once

// Reading an iperf 2 server's output ("-s -i 1 -f m"): the byte stream is
// split into lines, and each line is told apart by the connection it belongs
// to. The server accepts every host; only the reports of the device under
// test's own connection (its "connected with <address>" line) are its
// measurements.
//
//   [  1] local 10.99.0.1 port 5001 connected with 10.99.0.10 port 34650 (...)
//   [ ID] Interval       Transfer     Bandwidth
//   [  1] 0.0000-1.0000 sec  1.25 MBytes  10.5 Mbits/sec
//
// One thread each (the objects have no locks).

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace QCHELPER {

// Splits a byte stream into lines (without "\n" or "\r\n"); a partial line
// is held for the next chunk. A line longer than kMaxLine bytes is handed
// out in pieces of that size, so nothing grows without bound.
class CLineSplitter {
public:
    static constexpr std::size_t kMaxLine = 1024;
    // Appends the complete lines of data to lines.
    void Add(const char* data, std::size_t size, std::vector<std::string>& lines);
    // The held partial line, if any (end of the stream).
    bool Flush(std::string& line);

private:
    std::string m_partial;
};

// The kinds of server lines.
enum class IperfLine {
    Other,          // headers, banners, [SUM] lines, anything without a connection id
    Connection,     // "[ N] local ... connected with <address> port ..."
    DeviceReport,   // a line of a connection from the device's address
    ForeignReport,  // a line of another host's connection
};

// Connection ids to peer addresses, as the server announced them.
class CIperfConnections {
public:
    explicit CIperfConnections(std::string deviceAddress);
    // Notes connection lines and tells what line is.
    IperfLine Classify(const std::string& line);

private:
    std::string m_deviceAddress;
    std::map<long, std::string> m_peers;  // connection id -> peer address
};

// True when line is a report of an interval from 0 to at least 15 seconds:
// the summary of a 15-second (or longer) client run ("0.0000-15.0094 sec").
bool IsFifteenSecondSummary(const std::string& line);

}  // namespace QCHELPER
