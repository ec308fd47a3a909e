#include "prodtest/SignalRate.h"

#include <cstdlib>

namespace QCHELPER {

bool SignalRate(const std::string& signal, double& rate) {
    std::size_t blank = signal.find(' ');
    if (blank == std::string::npos || blank == 0) {
        return false;
    }
    rate = std::strtod(signal.substr(0, blank).c_str(), nullptr);
    return true;
}

bool SignalRateReaches(const std::string& signal, unsigned limit) {
    double rate = 0.0;
    return SignalRate(signal, rate) && rate >= static_cast<double>(limit);
}

}  // namespace QCHELPER
