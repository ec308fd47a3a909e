#include "tools/devsim/RecordStore.h"

#include "tools/devsim/ChannelEntries.h"
#include "tools/devsim/EncodeSlices.h"

namespace devsim {

RecordStore::Key RecordStore::key(Space space, uint32_t number, int32_t channel) const {
    const RecordRule* rule = recordRule(space, number);
    EntryLayout entries;
    if ((rule && (rule->addressing == RecordRule::kDevice ||
                  rule->addressing == RecordRule::kChannelSlices)) ||
        channelEntryLayout(space, number, &entries)) {
        channel = -1;
    }
    if (isCompactAlarm(space, number)) {
        // Seeds of any of the compact alarm commands set the one record they share.
        number = number == 0x8036 ? 0x8036 : 54;
        channel = -1;
    }
    return Key{static_cast<uint32_t>(space), number, channel};
}

std::string RecordStore::storedOr(const Key& k, size_t size) const {
    auto it = m_records.find(k);
    return it == m_records.end() ? std::string(size, '\0') : it->second;
}

bool RecordStore::has(Space space, uint32_t number, int32_t channel) const {
    return m_records.count(key(space, number, channel)) > 0;
}

RecordStore::Result RecordStore::read(Space space, uint32_t number, int32_t channel,
                                      std::string* out) const {
    if (isCompactAlarm(space, number)) {
        return readCompactAlarm(number, out);
    }
    if (space == Space::kAlarmIO && number == kAlarmOutputState) {
        return readAlarmOutputState(out);
    }
    if (isSensorCommand(space, number)) {
        return readSensors(number, out);
    }
    const RecordRule* rule = recordRuleAt(space, number, channel);
    const Key k = key(space, number, channel);
    if (!rule) {
        auto it = m_records.find(k);
        if (it == m_records.end()) {
            return kNoRecord;
        }
        *out = it->second;
        return kOk;
    }
    const size_t size =
        rule->writes == RecordRule::kChannels ? static_cast<size_t>(m_channels) : rule->readSize;
    if (rule->addressing == RecordRule::kEveryChannel) {
        if (channel >= m_channels || channel < -1) {
            return kBadChannel;
        }
        *out = storedOr(key(space, number, channel < 0 ? 0 : channel), size);
        return kOk;
    }
    if (rule->addressing == RecordRule::kPerChannel) {
        if (channel >= m_channels || channel < -1) {
            return kBadChannel;
        }
        if (channel >= 0) {
            *out = storedOr(k, size);
            return kOk;
        }
        out->clear();
        for (int32_t c = 0; c < m_channels; ++c) {
            *out += storedOr(Key{static_cast<uint32_t>(space), number, c}, size);
        }
        return kOk;
    }
    *out = storedOr(k, size);
    return kOk;
}

RecordStore::Result RecordStore::write(Space space, uint32_t number, int32_t channel,
                                       const std::string& bytes) {
    if (isCompactAlarm(space, number)) {
        return writeCompactAlarm(number, bytes);
    }
    if (isSensorCommand(space, number)) {
        return writeSensors(number, bytes);
    }
    if (isPtzChange(space, number)) {
        return writePtzChange(number, channel, bytes);
    }
    if (isMusicList(space, number)) {
        return deleteMusicFile(bytes);
    }
    const RecordRule* rule = recordRuleAt(space, number, channel);
    EntryLayout entries;
    if (rule && channelEntryLayout(space, number, &entries) && channel >= 0) {
        if (bytes.size() < rule->readSize) {
            return kWrongSize;
        }
        std::string stored = storedOr(key(space, number, channel), rule->readSize);
        if (!mergeChannelEntry(entries, &stored, bytes, channel)) {
            return kBadChannel;
        }
        return put(space, number, channel, stored);
    }
    if (!rule && space == Space::kConfig && number == kSerialPortList) {
        return writePortEntry(channel, bytes);
    }
    if (!rule) {
        return put(space, number, channel, bytes);
    }
    const size_t size = rule->writeSize ? rule->writeSize : rule->readSize;
    switch (rule->writes) {
        case RecordRule::kExact:
            if (rule->addressing == RecordRule::kPerChannel) {
                break;  // below
            }
            if (bytes.size() != size) {
                return kWrongSize;
            }
            if (rule->addressing == RecordRule::kEveryChannel) {
                return writeEveryChannel(space, number, channel, bytes);
            }
            if (rule->addressing == RecordRule::kChannelSlices && channel >= 0) {
                if (channel >= kEncodeChannels) {
                    return kBadChannel;
                }
                std::string stored = storedOr(key(space, number, channel), size);
                mergeChannelSlices(&stored, bytes, channel);
                return put(space, number, channel, stored);
            }
            return put(space, number, channel, bytes);
        case RecordRule::kAtLeast:
            if (bytes.size() < size) {
                return kWrongSize;
            }
            return put(space, number, channel, bytes.substr(0, rule->readSize));
        case RecordRule::kAnySize:
            return put(space, number, channel, bytes);
        case RecordRule::kDisk: {
            // A disk operation, not a record: its size depends on the channel it names, and
            // the disk information read back stays what it was.
            const size_t want = channel == 0 ? 52 : channel == 1 ? 36 : 0;
            if (want == 0) {
                return kBadChannel;
            }
            return bytes.size() == want ? kOk : kWrongSize;
        }
        case RecordRule::kChannels:
            if (bytes.size() != static_cast<size_t>(m_channels)) {
                return kWrongSize;
            }
            return put(space, number, channel, bytes);
        case RecordRule::kEntryAction:
            return writeEntryAction(space, number, channel, bytes, *rule);
    }
    // Per-channel records: one record for a channel, or whole records of the first channels
    // for channel -1.
    if (channel >= m_channels || channel < -1) {
        return kBadChannel;
    }
    if (channel >= 0) {
        if (bytes.size() != size) {
            return kWrongSize;
        }
        return put(space, number, channel, bytes);
    }
    const size_t records = size ? bytes.size() / size : 0;
    if (records == 0 || bytes.size() % size != 0 || records > static_cast<size_t>(m_channels)) {
        return kWrongSize;
    }
    for (size_t c = 0; c < records; ++c) {
        put(space, number, static_cast<int32_t>(c), bytes.substr(c * size, size));
    }
    return kOk;
}

RecordStore::Result RecordStore::writeEveryChannel(Space space, uint32_t number, int32_t channel,
                                                   const std::string& bytes) {
    if (channel >= m_channels || channel < -1) {
        return kBadChannel;
    }
    if (channel >= 0) {
        return put(space, number, channel, bytes);
    }
    for (int32_t c = 0; c < m_channels; ++c) {
        put(space, number, c, bytes);
    }
    return kOk;
}

// The serial port list keeps one 40-byte entry per port: a write of one entry
// replaces the entry whose first word names the same port (or is added);
// any other write replaces the list.
RecordStore::Result RecordStore::writePortEntry(int32_t channel, const std::string& bytes) {
    constexpr size_t kEntry = 40;
    auto it = m_records.find(key(Space::kConfig, kSerialPortList, channel));
    if (bytes.size() != kEntry || it == m_records.end() || it->second.size() % kEntry != 0) {
        return put(Space::kConfig, kSerialPortList, channel, bytes);
    }
    std::string& list = it->second;
    for (size_t at = 0; at < list.size(); at += kEntry) {
        if (list.compare(at, 4, bytes, 0, 4) == 0) {
            list.replace(at, kEntry, bytes);
            return kOk;
        }
    }
    list += bytes;
    return kOk;
}

// A table entry written alone (the privacy masks): action 2 stores the entry at its number
// (byte 1, from 1), action 3 clears the entry there. A refused action answers as a wrong size,
// as a refused disk operation does.
RecordStore::Result RecordStore::writeEntryAction(Space space, uint32_t number, int32_t channel,
                                                  const std::string& bytes,
                                                  const RecordRule& rule) {
    constexpr uint8_t kAdd = 2, kDelete = 3;
    const size_t entry = rule.writeSize;
    const size_t entries = entry ? rule.readSize / entry : 0;
    if (bytes.size() != entry || entry < 2) {
        return kWrongSize;
    }
    const auto action = static_cast<uint8_t>(bytes[0]);
    const auto at = static_cast<size_t>(static_cast<uint8_t>(bytes[1]));
    if ((action != kAdd && action != kDelete) || at < 1 || at > entries) {
        return kWrongSize;
    }
    std::string table = storedOr(key(space, number, channel), rule.readSize);
    table.resize(rule.readSize, '\0');
    table.replace((at - 1) * entry, entry, action == kAdd ? bytes : std::string(entry, '\0'));
    return put(space, number, channel, table);
}

RecordStore::Result RecordStore::put(Space space, uint32_t number, int32_t channel,
                                     const std::string& bytes) {
    const Key k = key(space, number, channel);
    auto it = m_records.find(k);
    if (it != m_records.end()) {
        it->second = bytes;
        return kOk;
    }
    const bool free = recordRule(space, number) == nullptr;
    if (free && m_free >= kMaxFreeRecords) {
        return kFull;
    }
    m_free += free ? 1 : 0;
    m_records.emplace(k, bytes);
    return kOk;
}

void RecordStore::visit(
    Space space, const std::function<void(uint32_t, int32_t, const std::string&)>& fn) const {
    for (const auto& [k, bytes] : m_records) {
        if (std::get<0>(k) == static_cast<uint32_t>(space)) {
            fn(std::get<1>(k), std::get<2>(k), bytes);
        }
    }
}

void RecordStore::restoreFrom(const RecordStore& from, Space space, uint32_t number) {
    const bool free = recordRule(space, number) == nullptr;
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (std::get<0>(it->first) == static_cast<uint32_t>(space) &&
            std::get<1>(it->first) == number) {
            m_free -= free ? 1 : 0;
            it = m_records.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [k, bytes] : from.m_records) {
        if (std::get<0>(k) == static_cast<uint32_t>(space) && std::get<1>(k) == number) {
            m_records.emplace(k, bytes);
            m_free += free ? 1 : 0;
        }
    }
}

}  // namespace devsim
