#include "browserctl/panel/CCpuLoadSampler.h"

#include "bedrock/ByteOrder.h"

CCpuLoadSampler& CCpuLoadSampler::Process() {
    static CCpuLoadSampler sampler;
    return sampler;
}

int CCpuLoadSampler::LastLoad() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lastLoad;
}

int CCpuLoadSampler::SampleCpuUsage(int* load) {
    // The Windows 9x way (performance keys of HKEY_DYN_DATA) cannot arise:
    // the system always reports NT.
    if ((GetVersion() & 0x80000000U) != 0) {
        return -1;
    }
    PFN_NtQuerySystemInformation query = m_query;
    if (query == nullptr) {
        query = reinterpret_cast<PFN_NtQuerySystemInformation>(
            GetProcAddress(GetModuleHandle("ntdll"), "NtQuerySystemInformation"));
    }
    if (query == nullptr) {
        return -1;
    }
    unsigned char basic[44] = {};
    unsigned char timeOfDay[32] = {};
    unsigned char performance[312] = {};
    std::lock_guard<std::mutex> hold(m_lock);
    if (query(SystemBasicInformation, basic, sizeof basic, nullptr) != STATUS_SUCCESS ||
        query(SystemTimeOfDayInformation, timeOfDay, sizeof timeOfDay, nullptr) != STATUS_SUCCESS ||
        query(SystemPerformanceInformation, performance, sizeof performance, nullptr) !=
            STATUS_SUCCESS) {
        return -1;
    }
    const int processors = basic[40];
    const uint64_t system = ORLEX::Bytes::loadLE64(timeOfDay + 8);
    const uint64_t idle = ORLEX::Bytes::loadLE64(performance);
    if (m_previousIdle != 0 && system != m_previousSystem && processors > 0) {
        const double idleShare =
            (static_cast<double>(idle) - static_cast<double>(m_previousIdle)) /
            (static_cast<double>(system) - static_cast<double>(m_previousSystem));
        m_lastLoad = static_cast<int>(100.0 - idleShare * 100.0 / processors + 0.5);
    }
    m_previousIdle = idle;
    m_previousSystem = system;
    if (load != nullptr) {
        *load = m_lastLoad;
    }
    return 1;
}
