#pragma once

// The line-setting lists both serial attribute pages share: baud rate, data
// bits, stop bits, parity and flow control, as combo texts with the values
// the device records hold (inserted in this order, the first selected).

#include "browserctl/pages/engine/PageDescription.h"

namespace serialpages {

using namespace pages;

inline constexpr int kBaudCombo = 978;
inline constexpr int kDataBitsCombo = 965;
inline constexpr int kStopBitsCombo = 966;
inline constexpr int kParityCombo = 967;
inline constexpr int kFlowCombo = 970;

inline constexpr ComboItem kBaudRates[] = {
    ItemText("1200", 1200),   ItemText("2400", 2400),     ItemText("4800", 4800),
    ItemText("9600", 9600),   ItemText("19200", 19200),   ItemText("38400", 38400),
    ItemText("57600", 57600), ItemText("115200", 115200),
};
inline constexpr ComboItem kDataBits[] = {ItemText("4", 4), ItemText("5", 5), ItemText("6", 6),
                                          ItemText("7", 7), ItemText("8", 8)};
inline constexpr ComboItem kStopBits[] = {ItemText("1", 1), ItemText("2", 2)};
inline constexpr ComboItem kParities[] = {
    ItemKey("str_WUJIAOYAN", 1),      ItemKey("str_JIJIAOYAN", 2),   ItemKey("str_OUJIAOYAN", 3),
    ItemKey("str_BIAOZHIJIAOYAN", 4), ItemKey("str_KONGJIAOYAN", 5),
};
inline constexpr ComboItem kFlowControls[] = {ItemKey("strWu", 1), ItemKey("Xon/Xoff", 2),
                                              ItemKey("Hardware", 3)};

}  // namespace serialpages
