#pragma once

// What the firmware upgrade dialog checks before it sends a file to the
// devices, and the upgrade target it builds per device. Any thread.

#include <cstdint>
#include <string>

#include "camclient/QELSdkTypes.h"

namespace QCHELPER {

// The settings of the check: section upgrade of the configuration ini.
struct UpgradeFileRules {
    uint64_t maxBytes = 0;  // MaxFileMB (default 512; a value below 1 counts as 512) MiB
    std::string magicHex;   // FileMagic: hex digits the file must start with (empty: none)
};

// The rules from the configuration ini.
UpgradeFileRules ReadUpgradeFileRules();

enum class UpgradeFileCheck {
    Ok,
    WrongExtension,   // the name does not end in ".bin" (case-blind)
    NotRegular,       // missing, or not a regular file
    Empty,            // no bytes
    TooLarge,         // more than maxBytes
    MagicMismatch,    // does not start with the FileMagic bytes
    BadMagicSetting,  // FileMagic is not an even number of hex digits
};

// Checks the file at path (UTF-8 path of the local file system) against rules.
UpgradeFileCheck CheckUpgradeFile(const std::string& path, const UpgradeFileRules& rules);

// The bytes of a hex text (spaces ignored, case-blind); false for an odd
// number of digits or another character.
bool ParseHexBytes(const std::string& hex, std::string* bytes);

// The upgrade target of a device: its port (payload 0, all 32 bits), its
// address text (payload 8, 16 bytes as they are), and the ANSI account and
// password, each cut to 16 bytes (no NUL when a text fills its field).
QELSDK::qel_IPCAMIFNO MakeUpgradeTarget(const QELSDK::QELDEVPAYLOAD& payload,
                                        const std::string& userAnsi,
                                        const std::string& passwordAnsi);

}  // namespace QCHELPER
