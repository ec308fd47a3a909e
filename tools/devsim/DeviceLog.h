#pragma once

// The log a simulated device keeps: 16-byte entries (packed time, event code, number,
// 8-byte name), oldest first, seeded with a mix of events of the day the device starts
// and appended to by what the device serves (logins, configuration writes, clearing).
// Answers a log query by its time range, at most one client buffer (32768 bytes) of the
// newest matching entries. Not thread-safe: guarded by the device's mutex.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace devsim {

class DeviceLog {
public:
    static constexpr size_t kEntrySize = 16;
    static constexpr size_t kAnswerBytes = 32768;
    static constexpr size_t kMaxEntries = 8192;  // the oldest go first beyond this

    // Event codes the device appends itself.
    static constexpr uint16_t kLogin = 0x0500;
    static constexpr uint16_t kConfigSave = 0x0100;
    static constexpr uint16_t kLogCleared = 0x0600;
    static constexpr uint16_t kReboot = 0x0000;

    // The packed entry time of a calendar time (years 2000..2063, else clamped).
    static uint32_t pack(const std::tm& t);
    // The packed time of six 32-bit little-endian words (year, month, day, hour, minute,
    // second), as a query carries them.
    static uint32_t packWords(const uint8_t* words24);
    // The packed time of now, as the device's local clock shows it.
    static uint32_t now();

    // Replaces the log with the day's seed: boots, logins, alarms, disk, recording and
    // backup events at fixed times of `day`.
    void seed(const std::tm& day);
    void append(uint32_t when, uint16_t code, uint8_t number, const std::string& name);
    void clear() { m_entries.clear(); }
    size_t size() const { return m_entries.size() / kEntrySize; }

    // The answer to a query: `request` = filter u32, start and end as six u32 each. The
    // entries whose time lies within start..end (both included), oldest first, the newest
    // kAnswerBytes of them. Empty for a short request or a start after the end.
    std::string query(const std::string& request) const;

private:
    std::string m_entries;
};

}  // namespace devsim
