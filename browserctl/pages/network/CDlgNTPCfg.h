#pragma once

// The NTP page (dialog 248, page 18): whether the device sets its clock from
// a time server, the server's address and port, the time zone and the update
// period. The older record (command 29) keeps the server in a 32-byte field,
// or in a 128-byte one when the device sets its long-name flag; the newer
// record (command 88, ability 53) in 64 bytes.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

// One row of the time-zone list: the index the records store, the offset in
// seconds (negative west of GMT) and the list's text.
struct NtpTimeZone {
    int32_t index;
    int32_t offset;
    const char* text;
};

inline constexpr NtpTimeZone NtpTimeZoneTable[] = {
    {0, 0, "GMT+00:00"},       {1, 3600, "GMT+01:00"},    {2, 7200, "GMT+02:00"},
    {3, 10800, "GMT+03:00"},   {4, 12600, "GMT+03:30"},   {5, 14400, "GMT+04:00"},
    {6, 16200, "GMT+04:30"},   {7, 18000, "GMT+05:00"},   {8, 19800, "GMT+05:30"},
    {9, 20700, "GMT+05:45"},   {10, 21600, "GMT+06:00"},  {11, 23400, "GMT+06:30"},
    {12, 25200, "GMT+07:00"},  {13, 28800, "GMT+08:00"},  {14, 32400, "GMT+09:00"},
    {15, 34200, "GMT+09:30"},  {16, 36000, "GMT+10:00"},  {17, 39600, "GMT+11:00"},
    {18, 43200, "GMT+12:00"},  {19, 46800, "GMT+13:00"},  {20, -3600, "GMT-01:00"},
    {21, -7200, "GMT-02:00"},  {22, -10800, "GMT-03:00"}, {23, -12600, "GMT-03:30"},
    {24, -14400, "GMT-04:00"}, {25, -18000, "GMT-05:00"}, {26, -21600, "GMT-06:00"},
    {27, -25200, "GMT-07:00"}, {28, -28800, "GMT-08:00"}, {29, -32400, "GMT-09:00"},
    {30, -36000, "GMT-10:00"}, {31, -39600, "GMT-11:00"}, {32, -43200, "GMT-12:00"},
};
static_assert(sizeof(NtpTimeZoneTable) / sizeof(NtpTimeZoneTable[0]) == 33, "33 time zones");

class KQ410_API CDlgNTPCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 248;
    static constexpr int kPageId = 18;

    CDlgNTPCfg();
    static const pages::PageDescription& PageDescription();

    // The UTF-8 bytes the server edit may hold: the field in use less its
    // terminator (older form: 31, or 127 with the long-name flag; newer: 63).
    int ServerLimit() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
};
