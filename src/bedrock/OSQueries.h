#pragma once

#include "bedrock/BedrockExport.h"

#include <cstdint>
#include <string>

// Operating-system queries for status reports: memory, processor and network
// load, file size, and the calling thread's last error code. Readings come
// from /proc and getrusage. The collector state is process-wide; one thread
// at a time drives initCollect and the getters (they take a lock, so a second
// thread is safe, only its deltas are shared).
namespace ORLEX_OS {

struct BEDROCK_API _SysInfo {
    uint32_t uptime = 0;         // seconds of the monotonic clock
    float cpuUsed = 0;           // percent of all processors together
    float processCpuUsed = 0;    // percent (see getCPUUsedByProcess)
    uint64_t totalPhys = 0;      // bytes
    uint64_t usedPhys = 0;       // bytes (total minus available)
    uint64_t platform1 = 0;      // left unchanged
    uint64_t totalPageFile = 0;  // commit limit, bytes
    uint64_t usedPageFile = 0;   // committed, bytes
    uint64_t platform2 = 0;      // left unchanged
    float memoryUsed = 0;        // percent
    double netReceiveRate = 0;   // bits per second, all interfaces but lo
    double netSendRate = 0;      // bits per second
};

// Takes the first samples of the processor, process and network readings
// (deltas are measured from there). Runs once; later calls return at once.
BEDROCK_API void initCollect();
// Processor use of the whole machine in percent since the previous reading.
BEDROCK_API double getCPUUsed();
// Processor time of this process since the previous call, in percent of all
// processors together (divided by the core count). 0 when no time passed.
BEDROCK_API double getCPUUsedByProcess();
// Receive and send rates in bits per second since the previous reading, over
// every interface but the loopback: 0, or -1 when /proc/net/dev cannot be
// read (outputs untouched).
BEDROCK_API int getNetworkRates(double& receive, double& send);
// Fills the record; returns false in every case.
BEDROCK_API bool getsysInfo(_SysInfo& info);
// Size of the file in bytes (low 32 bits), 0xFFFFFFFF when unreadable.
BEDROCK_API unsigned getFileSize(const char* path);
// The empty text on this platform.
BEDROCK_API std::string getIPaddr(std::string name);
// The text of an error code as CFormatMessage::format gives it: the strerror
// text for 1..19999 (empty when unknown), the message table otherwise.
BEDROCK_API std::string msgText(int code);
// errno of the calling thread when not 0, otherwise its own last error code.
BEDROCK_API int lastError();
// Sets the calling thread's last error code and errno.
BEDROCK_API void setLastError(int code);

// Folder read in place of "/proc" (tests and containers); "/proc" by default.
BEDROCK_API void setProcRoot(const std::string& root);

// Processor percentage of a process over an interval: (cpu time delta) /
// (wall time delta) / cores * 100; 0 when the wall delta is 0.
BEDROCK_API double processCpuPercent(int64_t wallDeltaUs, int64_t cpuDeltaUs, int cores);

}  // namespace ORLEX_OS
