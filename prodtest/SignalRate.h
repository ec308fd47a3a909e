#pragma once

// The rate of a Wi-Fi signal text as the Wi-Fi test writes it into field
// 1047 ("12.5 Mbits/sec"): the number before the first blank. Any thread.

#include <string>

namespace QCHELPER {

// True with rate set when signal has a blank and a non-empty part before it
// (read as a decimal number); false otherwise ("0", "15" without a unit, "").
bool SignalRate(const std::string& signal, double& rate);
// SignalRate's rate is at least limit.
bool SignalRateReaches(const std::string& signal, unsigned limit);

}  // namespace QCHELPER
