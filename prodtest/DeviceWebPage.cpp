#include "prodtest/DeviceWebPage.h"

#include <arpa/inet.h>

#include <cstdint>

#include "bedrock/Logging.h"
#include "platform/win32/ShellExecute.h"

bool IsDottedIPv4(const std::string& text) {
    in_addr a{};
    return ::inet_pton(AF_INET, text.c_str(), &a) == 1;
}

bool OpenDeviceWebPage(const std::string& address) {
    if (!IsDottedIPv4(address)) {
        ORLEX_LOG_WARNING("not opening a web page for a device address that is no IPv4 address: \""
                          << address << "\"");
        return false;
    }
    std::string url = "http://" + address;
    auto result = reinterpret_cast<std::intptr_t>(
        ShellExecute(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) {
        ORLEX_LOG_ERROR("cannot open " << url << " (" << result << ")");
        return false;
    }
    return true;
}
