#include "bridgeplug/ConfigAccess.h"

#include <cstring>
#include <memory>

#include "bedrock/ByteOrder.h"
#include "bridgeplug/AdapterRules.h"
#include "bridgeplug/CommandTable.h"

namespace bridgeplug {

namespace {

// The general record's channel count, and each channel's colour bytes in command 3.
constexpr uint32_t kGeneralCommand = 1;
constexpr uint32_t kGeneralSize = 212;
constexpr size_t kChannelCountAt = 181;
constexpr uint32_t kChannelCommand = 3;
constexpr uint32_t kChannelSize = 372;
constexpr size_t kColourAt = 240;  // 240..243 the colours, 244 the flag, 245 the value

// A zeroed scratch record on the heap; null when it cannot be had.
std::unique_ptr<uint8_t[]> scratch(size_t size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size > 0 ? size : 1]());
}

int32_t asLength(unsigned size) {
    return size > static_cast<unsigned>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size);
}

// A read into a scratch record: the answer is copied out when the caller's size holds it.
int readThroughScratch(int login, unsigned command, int channel, void* buffer, unsigned size,
                       unsigned* returned, int wait, uint32_t recordSize, uint32_t presetWord) {
    auto record = scratch(recordSize);
    if (!record) {
        return -1;
    }
    // The small records carry the caller's input word in their first word.
    if (recordSize <= kSmallScratch && recordSize >= 4) {
        ORLEX::Bytes::storeLE32(record.get(), presetWord);
    }
    int32_t got = 0;
    const int32_t r = SDK_GetDevConfig(login, command, channel, record.get(),
                                       static_cast<int32_t>(recordSize), &got, wait, 0, 0);
    if (r == 0) {
        return -1;
    }
    if (returned) {
        *returned = static_cast<unsigned>(got);
    }
    if (got < 0 || static_cast<unsigned>(got) > size || (got > 0 && !buffer)) {
        return -1;
    }
    if (got > 0) {
        std::memcpy(buffer, record.get(), static_cast<size_t>(got));
    }
    return 1;
}

// A read into the caller's buffer at `length`; `fit` asks the answer to fit `size` too.
int readDirect(int login, unsigned command, int channel, void* buffer, unsigned size,
               unsigned* returned, int wait, int32_t length, bool fit, intptr_t input,
               int32_t inputLength) {
    int32_t got = 0;
    const int32_t r =
        SDK_GetDevConfig(login, command, channel, buffer, length, &got, wait, input, inputLength);
    if (r == 0) {
        return -1;
    }
    if (returned) {
        *returned = static_cast<unsigned>(got);
    }
    return !fit || (got >= 0 && static_cast<unsigned>(got) <= size) ? 1 : -1;
}

// The channel records of a device, read whole: the channel count from the general record,
// then command 3 for all channels. -1 when either read fails or a size is not exact.
int readChannelRecords(int login, int channel, std::unique_ptr<uint8_t[]>* records,
                       uint32_t* count) {
    if (login == 0 || channel < 0) {
        return -1;
    }
    auto general = scratch(kGeneralSize);
    int32_t got = 0;
    if (!general ||
        SDK_GetDevConfig(login, kGeneralCommand, 0, general.get(), kGeneralSize, &got, kWaitMs, 0,
                         0) == 0 ||
        got != static_cast<int32_t>(kGeneralSize)) {
        return -1;
    }
    *count = general[kChannelCountAt];
    if (*count == 0 || static_cast<uint32_t>(channel) >= *count) {
        return -1;
    }
    const uint32_t all = *count * kChannelSize;
    *records = scratch(all);
    if (!*records ||
        SDK_GetDevConfig(login, kChannelCommand, -1, records->get(), static_cast<int32_t>(all),
                         &got, kWaitMs, 0, 0) == 0 ||
        got != static_cast<int32_t>(all)) {
        return -1;
    }
    return 1;
}

}  // namespace

int ConfigAccess::getDevConfig(int login, unsigned command, int channel, void* buffer,
                               unsigned size, unsigned* returned, int wait, intptr_t input,
                               int reserved) {
    const GetRule rule = getRule(command);
    if (wait == 0) {
        wait = kWaitMs;
    }
    switch (rule.kind) {
        case GetRule::kRefused:
            return -1;
        case GetRule::kScratch:
            return readThroughScratch(login, command, channel, buffer, size, returned, wait,
                                      rule.size, static_cast<uint32_t>(input));
        case GetRule::kRecordList: {
            if (size == 0 || size % kRecordListEntry != 0) {
                return -1;
            }
            return readThroughScratch(login, command, channel, buffer, size, returned, wait, size,
                                      0);
        }
        case GetRule::kCallerChecked:
        case GetRule::kCallerUnchecked:
            // The library writes the record's fixed size: the caller's buffer must hold it.
            if (!buffer || size < rule.size) {
                return -1;
            }
            return readDirect(login, command, channel, buffer, size, returned, wait,
                              static_cast<int32_t>(rule.size), rule.kind == GetRule::kCallerChecked,
                              0, 0);
        case GetRule::kStraight:
            break;
    }
    return readDirect(login, command, channel, buffer, size, returned, wait, asLength(size), true,
                      input, reserved);
}

int ConfigAccess::setDevConfig(int login, unsigned command, int channel, const void* buffer,
                               unsigned size, int /*wait*/) {
    if (!buffer) {
        return -1;
    }
    const SetRule rule = setRule(command);
    uint32_t recordSize = rule.size;
    switch (rule.kind) {
        case SetRule::kRefused:
            return -1;
        case SetRule::kDisk:
            recordSize = channel == 0 ? 52 : channel == 1 ? 36 : 0;
            if (recordSize == 0) {
                return -1;
            }
            break;
        case SetRule::kRecordList:
            recordSize = size / kRecordListEntry * kRecordListEntry;
            if (recordSize == 0) {
                return -1;
            }
            break;
        case SetRule::kSizeChecked:
            if (size < rule.size) {
                return -1;
            }
            return nonzero(
                SDK_SetDevConfig(login, command, channel, buffer, asLength(size), kWaitMs));
        case SetRule::kStraight:
            return nonzero(
                SDK_SetDevConfig(login, command, channel, buffer, asLength(size), kWaitMs));
        case SetRule::kScratch:
            break;
    }
    // Exactly the record's size leaves the caller's buffer, through a copy of our own.
    if (size < recordSize) {
        return -1;
    }
    auto record = scratch(recordSize);
    if (!record) {
        return -1;
    }
    std::memcpy(record.get(), buffer, recordSize);
    return nonzero(SDK_SetDevConfig(login, command, channel, record.get(),
                                    static_cast<int32_t>(recordSize), kWaitMs));
}

int ConfigAccess::queryDevState(int login, int type, void* buffer, int size, int* returned) {
    const uint32_t recordSize = stateRecordSize(type);
    if (!buffer || !returned || recordSize == 0) {
        return -1;
    }
    auto record = scratch(recordSize);
    if (!record) {
        return -1;
    }
    int32_t got = 0;
    if (SDK_QueryDevInfo(login, type, record.get(), static_cast<int32_t>(recordSize), &got,
                         kWaitMs) == 0) {
        return -1;
    }
    *returned = got;
    if (got < 0 || size < got) {
        return -1;
    }
    std::memcpy(buffer, record.get(), static_cast<size_t>(got));
    return 1;
}

int ConfigAccess::queryDevAbility(int login, int type, void* buffer, int size, int* returned) {
    if (!buffer || !returned) {
        return -1;
    }
    const uint32_t recordSize = abilityRecordSize(type);
    int32_t got = 0;
    if (recordSize == 0) {
        if (size < static_cast<int>(abilityMinimumSize(type))) {
            return -1;
        }
        const bool ok = SDK_QueryAbility(login, type, buffer, size, &got, kWaitMs) == 1;
        *returned = ok ? got : 0;
        return ok ? 1 : -1;
    }
    if (size < static_cast<int>(recordSize)) {
        return -1;
    }
    auto record = scratch(recordSize);
    if (!record) {
        return -1;
    }
    if (SDK_QueryAbility(login, type, record.get(), static_cast<int32_t>(recordSize), &got,
                         kWaitMs) != 1) {
        *returned = 0;
        return -1;
    }
    // The whole record, whatever the answer's length.
    std::memcpy(buffer, record.get(), recordSize);
    *returned = got;
    return 1;
}

int ConfigAccess::getChannelColor(int login, int channel, int* k1, int* k2, int* k3, int* k4) {
    if (anyZero(k1, k2, k3, k4)) {
        return -1;
    }
    std::unique_ptr<uint8_t[]> records;
    uint32_t count = 0;
    if (readChannelRecords(login, channel, &records, &count) != 1) {
        return -1;
    }
    const uint8_t* c = records.get() + static_cast<size_t>(channel) * kChannelSize + kColourAt;
    *k1 = c[0];
    *k2 = c[3];
    *k3 = c[1];
    *k4 = c[2];
    return 1;
}

int ConfigAccess::setChannelColor(int login, int channel, const int k[4], bool extended, int flag,
                                  int value) {
    std::unique_ptr<uint8_t[]> records;
    uint32_t count = 0;
    if (readChannelRecords(login, channel, &records, &count) != 1) {
        return -1;
    }
    uint8_t* c = records.get() + static_cast<size_t>(channel) * kChannelSize + kColourAt;
    c[0] = static_cast<uint8_t>(k[0]);
    c[3] = static_cast<uint8_t>(k[1]);
    c[1] = static_cast<uint8_t>(k[2]);
    c[2] = static_cast<uint8_t>(k[3]);
    if (extended) {
        c[4] = flag != 0 ? 1 : 0;
        c[5] = static_cast<uint8_t>(value);
    }
    return nonzero(SDK_SetDevConfig(login, kChannelCommand, -1, records.get(),
                                    static_cast<int32_t>(count * kChannelSize), kWaitMs));
}

}  // namespace bridgeplug
