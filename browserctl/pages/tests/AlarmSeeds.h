#pragma once

// Alarm records for the alarm pages' tests: patterned bytes (so that a byte a
// page should not touch shows in a diff) with the fields both forms share
// kept in the range the compact form holds, so that an unedited entry
// converts back to the same bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "browserctl/pages/alarm/AlarmRecords.h"

namespace pagestest {

std::unique_ptr<pages::alarm::SDK_ALARM_CFG_ALL> SeedFull(int seed);
std::unique_ptr<pages::alarm::SDK_EXCEPTION_CFG> SeedException(int seed);
std::unique_ptr<pages::alarm::SDK_ALARM_CFG_EX> SeedCompact(int seed);

template <class Record>
std::vector<uint8_t> Bytes(const Record& r) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof(Record));
}

template <class Record>
std::unique_ptr<Record> FromBytes(const std::vector<uint8_t>& bytes) {
    auto r = std::make_unique<Record>();
    pages::alarm::DecodeRecord(bytes.data(), bytes.size(), *r);
    return r;
}

}  // namespace pagestest
