#include "platform/win32/SystemInformation.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "bedrock/ByteOrder.h"

namespace {

// The one module this stand-in knows; its handle is only compared.
int g_ntdllTag = 0;

HMODULE NtdllHandle() {
    return reinterpret_cast<HMODULE>(&g_ntdllTag);
}

// Seconds between 1601-01-01 and 1970-01-01, the epoch of Windows' system time.
constexpr std::uint64_t kEpochDifference100ns = 116444736000000000ULL;

}  // namespace

DWORD GetVersion() {
    return 0x1DB10106U;
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (strcasecmp(name, "ntdll") == 0 || strcasecmp(name, "ntdll.dll") == 0) {
        return NtdllHandle();
    }
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (module != NtdllHandle() || name == nullptr ||
        std::strcmp(name, "NtQuerySystemInformation") != 0) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(&NtQuerySystemInformation);
}

namespace win32 {

bool ParseProcStatIdle(const std::string& text, long ticksPerSecond, std::uint64_t* idle100ns) {
    if (ticksPerSecond <= 0 || idle100ns == nullptr) {
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name != "cpu") {
            continue;
        }
        std::uint64_t value[5] = {};
        for (auto& v : value) {
            if (!(fields >> v)) {
                return false;
            }
        }
        std::uint64_t iowait = 0;
        fields >> iowait;  // absent on old kernels
        const std::uint64_t ticks = value[3] + iowait;
        *idle100ns = ticks / static_cast<std::uint64_t>(ticksPerSecond) * 10000000ULL +
                     ticks % static_cast<std::uint64_t>(ticksPerSecond) * 10000000ULL /
                         static_cast<std::uint64_t>(ticksPerSecond);
        return true;
    }
    return false;
}

}  // namespace win32

NTSTATUS NtQuerySystemInformation(ULONG infoClass, void* buffer, ULONG length, ULONG* returned) {
    ULONG needed = 0;
    switch (infoClass) {
        case SystemBasicInformation:
            needed = 44;
            break;
        case SystemPerformanceInformation:
            needed = 312;
            break;
        case SystemTimeOfDayInformation:
            needed = 32;
            break;
        default:
            return STATUS_INVALID_INFO_CLASS;
    }
    if (buffer == nullptr || length < needed) {
        return STATUS_INFO_LENGTH_MISMATCH;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, needed);
    if (infoClass == SystemBasicInformation) {
        const long count = sysconf(_SC_NPROCESSORS_ONLN);
        out[40] = static_cast<unsigned char>(count < 1 ? 1 : (count > 255 ? 255 : count));
    } else if (infoClass == SystemTimeOfDayInformation) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const std::uint64_t time = static_cast<std::uint64_t>(now.tv_sec) * 10000000ULL +
                                   static_cast<std::uint64_t>(now.tv_nsec) / 100 +
                                   kEpochDifference100ns;
        ORLEX::Bytes::storeLE64(out + 8, time);
    } else {
        std::ifstream file("/proc/stat");
        std::stringstream text;
        text << file.rdbuf();
        std::uint64_t idle = 0;
        if (!file.is_open() || !win32::ParseProcStatIdle(text.str(), sysconf(_SC_CLK_TCK), &idle)) {
            return STATUS_UNSUCCESSFUL;
        }
        ORLEX::Bytes::storeLE64(out, idle);
    }
    if (returned != nullptr) {
        *returned = needed;
    }
    return STATUS_SUCCESS;
}
