#pragma once

// The address rules of the batch IP change, without a window: which
// addresses the buttons accept, the start address preset from the adapter,
// the gateway, the range of a consecutive run and the change record handed
// to QELSDK_AdvDeviceConfig (command 1027). Any thread.

#include <array>
#include <cstdint>
#include <string>

#include "camclient/QELSdkTypes.h"

namespace QCHELPER {

// Four octets a.b.c.d, a first.
using Octets = std::array<uint8_t, 4>;

// "%d.%d.%d.%d" of the octets.
std::string DottedText(const Octets& address);

// What both buttons accept: 1 <= a <= 223 and 2 <= d <= 252.
bool IsValidBatchAddress(const Octets& address);

// The start address preset: a.b.c.2 from an adapter text that yields four
// numbers under "%d.%d.%d.%d" (each taken modulo 256), else 192.168.1.2.
Octets StartAddressFromAdapter(const std::string& adapterAddress);

// The default address preset: 192.168.1.109 when defaultIpFlag is nonzero,
// else 192.168.1.108.
Octets DefaultAddress(int defaultIpFlag);

// The gateway of an address: a.b.c.1.
Octets GatewayOf(const Octets& address);

// Whether a consecutive run of count devices from start ends at .254 at the
// latest (past it lie the broadcast address .255, then .0 and the gateway .1
// of the same network). lastText gets "a.b.c.n" of the run's last device,
// n counted on (it may pass 255).
bool RunStaysInNetwork(const Octets& start, size_t count, std::string* lastText);

// The 488-byte change record: a copy of the device's payload with the
// address text (offset 8) and the gateway text (offset 24) replaced, each
// NUL-padded to 16 bytes.
QELSDK::QELDEVPAYLOAD MakeChangeRecord(const QELSDK::QELDEVPAYLOAD& payload, const Octets& address,
                                       const Octets& gateway);

}  // namespace QCHELPER
