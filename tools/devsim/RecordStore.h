#pragma once

// The records a device keeps for the SDK: one byte string per (space, number, channel), read
// and written by the rules of RecordSizes.h. Not thread safe: the device's mutex guards it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "tools/devsim/RecordSizes.h"

namespace devsim {

class RecordStore {
public:
    // The serial port list (40-byte entries, each written alone).
    static constexpr uint32_t kSerialPortList = 132705;
    // The alarm outputs (alarm-io space): state entries of 4 bytes, mode entries of 32.
    static constexpr uint32_t kAlarmOutputState = 2;
    static constexpr uint32_t kAlarmOutputModes = 7;

    // Outcome of a read or write.
    enum Result {
        kOk,
        kNoRecord,    // nothing stored for a record outside the size table
        kWrongSize,   // a write of another size than the record's
        kBadChannel,  // a channel the record does not have
        kFull,        // too many records outside the table
    };

    explicit RecordStore(int channels = 1) : m_channels(channels) {}
    void setChannels(int channels) { m_channels = channels; }

    // The record as a client reads it: its size from the table (zeros until written), all
    // channels in order for channel -1 of a per-channel record.
    Result read(Space space, uint32_t number, int32_t channel, std::string* out) const;
    // A client's write, checked against the table.
    Result write(Space space, uint32_t number, int32_t channel, const std::string& bytes);
    // Stores bytes as they are (seeds and the generic transaction). kFull when a new record
    // outside the table would pass the limit.
    Result put(Space space, uint32_t number, int32_t channel, const std::string& bytes);
    // Whether anything is stored at the address (after the table's channel rule).
    bool has(Space space, uint32_t number, int32_t channel) const;
    void clear() {
        m_records.clear();
        m_free = 0;
    }
    size_t size() const { return m_records.size(); }
    // Calls fn(number, channel, bytes) for every record stored in space, in order.
    void visit(Space space,
               const std::function<void(uint32_t, int32_t, const std::string&)>& fn) const;
    // Replaces every record of (space, number) by those of `from` (none when it has none).
    void restoreFrom(const RecordStore& from, Space space, uint32_t number);

    // Records outside the table a client may create; keeps a peer from growing memory.
    static constexpr size_t kMaxFreeRecords = 4096;

private:
    using Key = std::tuple<uint32_t, uint32_t, int32_t>;
    Key key(Space space, uint32_t number, int32_t channel) const;
    // The stored record, or zeros of size when there is none.
    std::string storedOr(const Key& k, size_t size) const;
    // A record of kEveryChannel: one channel's, or with -1 every channel's.
    Result writeEveryChannel(Space space, uint32_t number, int32_t channel,
                             const std::string& bytes);
    // The compact alarm record of commands 54..62 and 0x8036 (CompactAlarmRecord.cpp).
    static bool isCompactAlarm(Space space, uint32_t number);
    Result readCompactAlarm(uint32_t number, std::string* out) const;
    Result writeCompactAlarm(uint32_t number, const std::string& bytes);
    Result writePortEntry(int32_t channel, const std::string& bytes);
    Result writeEntryAction(Space space, uint32_t number, int32_t channel, const std::string& bytes,
                            const RecordRule& rule);
    // The alarm-output state (alarm-io type 2), from the modes (AlarmOutputState.cpp).
    Result readAlarmOutputState(std::string* out) const;
    // The environment sensor sets and their readings (EnvSensors.cpp).
    static bool isSensorCommand(Space space, uint32_t number);
    Result readSensors(uint32_t number, std::string* out) const;
    Result writeSensors(uint32_t number, const std::string& bytes);
    mutable uint32_t m_readingReads = 0;  // each read of the readings moves them
    // The PTZ change records 92..96 edit the channel's tables 90 and 91 (PtzTableRecords.cpp).
    static bool isPtzChange(Space space, uint32_t number);
    Result writePtzChange(uint32_t number, int32_t channel, const std::string& bytes);

    // The music file list (command 113): a write names the file to delete.
    static bool isMusicList(Space space, uint32_t number);
    Result deleteMusicFile(const std::string& bytes);

public:
    // Adds a file name to the music file list (at most 16 names, 63 bytes each); false
    // when the list is full or the name empty.
    bool addMusicFile(const std::string& name);
    bool musicListFull() const;

private:
    int m_channels;
    std::map<Key, std::string> m_records;
    size_t m_free = 0;  // records outside the table
};

}  // namespace devsim
