#pragma once

// The texts and sort keys of the main dialog's device list, the qel_mac.dat
// line of a device and the version descriptions of version.txt. Any thread.

#include <cstdint>
#include <map>
#include <string>

#include "camclient/QELSdkTypes.h"

namespace QCHELPER {

// "0 min" for 0; else "[D day, ]Hh,Mm,Ss" (93784 -> "1 day, 2h,3m,4s").
std::string FormatOnlineTime(uint32_t seconds);
// The seconds of a FormatOnlineTime text; 0 for "" or a text with "min";
// parts that cannot be read count 0.
uint32_t ParseOnlineTime(const std::string& text);
// "%d Kbyte" of bytes / 1024.
std::string FormatFreeMemory(uint32_t bytes);
// The leading decimal number of a text (the free-memory column's key).
int64_t LeadingNumber(const std::string& text);
// A dotted address as four decimal numbers, the first most significant
// (missing numbers count 0): the address column's key.
uint32_t AddressSortKey(const std::string& text);

// One qel_mac.dat line: Base64 of the UUID, MAC, software and hardware
// version fields (their bytes up to the first NUL), joined by ",", CR LF.
std::string MacDatLine(const QELSDK::QELDEVSEARCHINFOREQ& record);

// version.txt: key=value lines, the key before the first '=', the first of
// duplicate keys wins, lines without '=' are ignored. Keys are byte-ordered.
class CVersionDescriptions {
public:
    // Reads the file (UTF-8 or the ANSI code page); a missing file leaves the map empty.
    void Load(const std::string& path);
    // Parses text (narrow, any line end).
    void Parse(const std::string& text);
    // The description of a software version: of each key contained in it
    // (case-sensitive), the last in key order; empty when none matches.
    std::string Describe(const std::string& softwareVersion) const;
    const std::map<std::string, std::string>& Entries() const { return m_entries; }

private:
    std::map<std::string, std::string> m_entries;
};

}  // namespace QCHELPER
