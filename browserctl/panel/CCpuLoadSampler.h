#pragma once

// The processor-load sample of the main panel's one-second timer, from the
// system's idle and system times. The previous times and the last load are
// shared by every panel of the process (Process()); a sample and their
// update happen under one lock. Any thread.

#include <cstdint>
#include <mutex>

#include "browserctl/core/Kq410Export.h"
#include "platform/win32/SystemInformation.h"

class KQ410_API CCpuLoadSampler {
public:
    // query: the system-information function (null: looked up in "ntdll"
    // at each sample, as the control does).
    explicit CCpuLoadSampler(PFN_NtQuerySystemInformation query = nullptr) : m_query(query) {}

    // The sampler every panel of the process shares.
    static CCpuLoadSampler& Process();

    // 1 with the load of the time since the previous sample in load (the
    // last load while there was none), -1 when the function or a query fails.
    int SampleCpuUsage(int* load);
    int LastLoad() const;

private:
    PFN_NtQuerySystemInformation m_query;
    mutable std::mutex m_lock;
    uint64_t m_previousIdle = 0;    // @GuardedBy m_lock
    uint64_t m_previousSystem = 0;  // @GuardedBy m_lock
    int m_lastLoad = 0;             // @GuardedBy m_lock
};
