#pragma once

// The system information the control's load sampler asks Windows for:
// GetVersion (this stand-in reports NT), the module lookup of
// NtQuerySystemInformation in "ntdll", and that function's classes 0
// (basic: the processor count at byte 40 of 44), 2 (performance: the idle
// time of all processors at byte 0 of 312) and 3 (time of day: the system
// time at byte 8 of 32), from /proc/stat and sysconf. Times are in 100 ns
// units. Any thread.

#include <cstdint>
#include <string>

#include "platform/win32/Win32Export.h"
#include "platform/win32/WinTypes.h"

struct HMODULE__;
using HMODULE = HMODULE__*;
using FARPROC = void (*)();
using NTSTATUS = LONG;
using ULONG = std::uint32_t;

constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_INFO_LENGTH_MISMATCH = static_cast<NTSTATUS>(0xC0000004U);
constexpr NTSTATUS STATUS_INVALID_INFO_CLASS = static_cast<NTSTATUS>(0xC0000003U);
constexpr NTSTATUS STATUS_UNSUCCESSFUL = static_cast<NTSTATUS>(0xC0000001U);

constexpr ULONG SystemBasicInformation = 0;
constexpr ULONG SystemPerformanceInformation = 2;
constexpr ULONG SystemTimeOfDayInformation = 3;

using PFN_NtQuerySystemInformation = NTSTATUS (*)(ULONG infoClass, void* buffer, ULONG length,
                                                  ULONG* returned);

// Version 6.1 build 7601: the high bit is clear, as on every NT system.
WIN32_API DWORD GetVersion();
// "ntdll" (any case, with or without ".dll"): a handle; other names: null.
WIN32_API HMODULE GetModuleHandle(LPCSTR name);
// "NtQuerySystemInformation" of the ntdll handle; anything else: null.
WIN32_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Classes 0, 2 and 3 into buffer (at least 44, 312 and 32 bytes);
// STATUS_INFO_LENGTH_MISMATCH for a smaller buffer, STATUS_INVALID_INFO_CLASS
// for another class, STATUS_UNSUCCESSFUL when /proc/stat cannot be read.
WIN32_API NTSTATUS NtQuerySystemInformation(ULONG infoClass, void* buffer, ULONG length,
                                            ULONG* returned);
#define GetModuleHandleA GetModuleHandle
#define GetModuleHandleW GetModuleHandle

namespace win32 {
// The idle time of the aggregate "cpu" line of a /proc/stat text (idle and
// iowait, in ticksPerSecond ticks) in 100 ns units; false without the line.
WIN32_API bool ParseProcStatIdle(const std::string& text, long ticksPerSecond,
                                 std::uint64_t* idle100ns);
}  // namespace win32
