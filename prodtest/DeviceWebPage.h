#pragma once

// Opening a device's web page in the desktop's browser. The address comes
// from the device's search reply, so only a dotted IPv4 address is taken;
// "http://<address>" goes to the desktop opener as one argument (no shell).

#include <string>

// True when text is a dotted IPv4 address (inet_pton).
bool IsDottedIPv4(const std::string& text);
// Opens http://address; false (with a log line) for anything but a dotted
// IPv4 address or when the opener could not start.
bool OpenDeviceWebPage(const std::string& address);
