// CCtl: the alarm dispatcher that drains the queued device messages once a
// second on the UI thread (alarm states per device and channel, records for
// the control, notices, the connection events, the end countdowns), the
// client alarm actions of each device in "OCXCfg.ini" and the eleven
// alarm-type switches.
//
// Single-channel rules (notices, connection events, alarm-recording ends)
// follow the channel count of the device the report belongs to.

#include <cstring>
#include <algorithm>
#include <memory>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/DebugLog.h"
#include "browserctl/core/ICtlOwner.h"
#include "browserctl/core/TextConvert.h"
#include "platform/mfc/CString.h"
#include "platform/win32/CIniFile.h"
#include "platform/win32/PrivateProfile.h"

namespace {

constexpr uint32_t kTypeInput = 0x2101;
constexpr uint32_t kTypeMotion = 0x2102;
constexpr uint32_t kTypeVideoLoss = 0x2103;
constexpr uint32_t kTypeBlind = 0x2104;
constexpr uint32_t kTypeDiskFull = 0x2106;
constexpr uint32_t kTypeDiskError = 0x2107;
constexpr uint32_t kTypeInfrared = 0x2108;
constexpr uint32_t kTypeEncoder = 0x210A;
constexpr uint32_t kTypeDecoder = 0x210E;
constexpr uint32_t kTypeAnalysisFirst = 0x210F;
constexpr uint32_t kTypeAnalysisLast = 0x211D;
constexpr uint32_t kTypeDisconnect = 0xF0010000u;
constexpr uint32_t kTypeReconnect = 0xF0020000u;

constexpr uint32_t kBitMotion = 0x02;
constexpr uint32_t kBitLoss = 0x04;
constexpr uint32_t kBitBlind = 0x08;
constexpr uint32_t kBitEncoder = 0x20;
constexpr uint32_t kBitDecoder = 0x40;

constexpr uint32_t kEndTicks = 16;
constexpr uint32_t kMotionRepeatTicks = 8;
constexpr int kInputs = 16;
constexpr int kChannels = 32;
constexpr int kAbility41 = 41;

// Switch indices.
constexpr int kSwitchMaster = 0;
constexpr int kSwitchLoss = 1;
constexpr int kSwitchMotion = 2;
constexpr int kSwitchBlind = 3;
constexpr int kSwitchInput = 4;
constexpr int kSwitchEncoder = 5;
constexpr int kSwitchDiskFull = 6;
constexpr int kSwitchDiskError = 7;
constexpr int kSwitchDecoder = 8;
constexpr int kSwitchAnalysis = 9;

// Alarm kinds of the alarm-recording end.
constexpr uint32_t kEndInput = 1;
constexpr uint32_t kEndMotion = 2;
constexpr uint32_t kEndLoss = 4;
constexpr uint32_t kEndBlind = 8;

constexpr const char* kSettingsFile = "OCXCfg.ini";
constexpr const char* kActionKeys[5] = {"ACTSNA", "ACTREC", "ACTRP", "ACTALE", "ACTPSF"};
constexpr size_t kNoticeTextMax = 99;

bool Bit(uint32_t value, int i) {
    return ((value >> i) & 1u) != 0;
}

bool SingleChannel(const tagDeviceEntry& e) {
    return e.deviceInfo.channels == 1;
}

std::string AnsiText(const std::string& text) {
    std::string ansi;
    if (!CStringToStdAnsi(CString(text.c_str()), ansi)) {
        ansi = text;
    }
    return ansi.substr(0, kNoticeTextMax);
}

// The bit of a channel's action word for alarm kind 2, 3 or 4.
uint32_t KindBit(int kind) {
    return kind == 2 ? kBitMotion : kind == 3 ? kBitLoss : kBitBlind;
}

}  // namespace

void CCtl::EmitAlarm(const tagDeviceEntry& e, uint32_t type, int switchIndex, int state,
                     int channel, const SYSTEMTIME& now) {
    if (m_alarmSwitches[kSwitchMaster] == 0 || m_alarmSwitches[switchIndex] == 0 ||
        m_owner == nullptr) {
        return;
    }
    auto record = std::make_unique<tagAlarmEventForDVR>(tagAlarmEventForDVR{});
    record->time = now;
    std::memcpy(record->address, e.address, sizeof record->address - 1);
    record->login = e.login;
    record->type = type;
    record->state = state;
    record->channel = channel;
    m_owner->OnAlarm(record.get());
}

void CCtl::QueueAlarmNotice(int kind, int login, const SYSTEMTIME& at, tagLangStringID first,
                            tagLangStringID second) {
    CString time;
    time.Format("%02d:%02d:%02d", at.wHour, at.wMinute, at.wSecond);
    std::string text2 = AnsiText(GetLangText(first));
    if (second != 0) {
        text2 += AnsiText(GetLangText(second));
    }
    QueueNotice(kind, login, 0, 0, 0, time.str(), text2.substr(0, 259));
}

void CCtl::DealAlarmData(const SYSTEMTIME& now) {
    WriteDebugLog("DealAlarmData ....");
    std::vector<std::unique_ptr<tagSDKMessage>> records = TakeSDKMessages();
    for (const auto& record : records) {
        const int index = FindDeviceByLogin(record->login);
        if (index < 0) {
            continue;
        }
        WriteDebugLog("DealAlarmData ....cmd : " + std::to_string(record->type));
        DealAlarmRecord(*record, m_devices[index], now);
    }
    for (int i = 0; i < m_deviceCount; ++i) {
        AlarmCountdowns(m_devices[i], now);
    }
}

void CCtl::DealAlarmRecord(const tagSDKMessage& m, tagDeviceEntry& e, const SYSTEMTIME& now) {
    const uint32_t v = m.value;
    const bool single = SingleChannel(e);
    if (m.type == kTypeInput || m.type == kTypeInfrared) {
        for (int i = 0; i < kInputs; ++i) {
            const uint32_t bit = 1u << i;
            if (Bit(v, i)) {
                e.inputEndPending[i] = 0;
                e.inputEndCount[i] = 0;
                if ((e.inputStateMask & bit) == 0) {
                    e.inputStateMask |= bit;
                    EmitAlarm(e, m.type, kSwitchInput, 0, i, now);
                }
            } else if ((e.inputStateMask & bit) != 0) {
                e.inputEndPending[i] = 1;
                e.inputEndCount[i] = 0;
                e.inputStateMask &= ~bit;
                EmitAlarm(e, m.type, kSwitchInput, 2, i, now);
            }
        }
    } else if (m.type == kTypeMotion) {
        for (int c = 0; c < 16; ++c) {
            tagChannelAlarm& a = e.channels[c];
            if (Bit(v, c)) {
                a.motionEndPending = 0;
                a.motionEndCount = 0;
                if ((a.stateBits & kBitMotion) == 0) {
                    a.motionRepeatCount = 0;
                    a.stateBits |= kBitMotion;
                    EmitAlarm(e, m.type, kSwitchMotion, 0, c, now);
                }
            } else if ((a.stateBits & kBitMotion) != 0) {
                a.motionEndPending = 1;
            }
        }
    } else if (m.type == kTypeVideoLoss || m.type == kTypeBlind) {
        const bool loss = m.type == kTypeVideoLoss;
        const uint32_t stateBit = loss ? kBitLoss : kBitBlind;
        const int channels = loss ? kChannels : 16;
        for (int c = 0; c < channels; ++c) {
            tagChannelAlarm& a = e.channels[c];
            uint32_t& pending = loss ? a.lossEndPending : a.blindEndPending;
            uint32_t& count = loss ? a.lossEndCount : a.blindEndCount;
            if (Bit(v, c)) {
                pending = 0;
                count = 0;
                if ((a.stateBits & stateBit) == 0) {
                    a.stateBits |= stateBit;
                    EmitAlarm(e, m.type, loss ? kSwitchLoss : kSwitchBlind, 0, c, now);
                }
            } else if ((a.stateBits & stateBit) != 0) {
                count = 0;
                a.stateBits &= ~stateBit;
                pending = 1;
                if (single && c == 0) {
                    QueueAlarmNotice(loss ? 3 : 4, e.login, m.time,
                                     loss ? LangId::alaVlIPC : LangId::alaShIPC, LangId::alaStop);
                }
            }
        }
    } else if (m.type == kTypeDiskFull) {
        if (v != 0) {
            EmitAlarm(e, m.type, kSwitchDiskFull, 0, 0, now);
        }
    } else if (m.type == kTypeDiskError) {
        for (int c = 0; c < kChannels; ++c) {
            if (Bit(v, c)) {
                EmitAlarm(e, m.type, kSwitchDiskError, 0, c, now);
            }
        }
    } else if (m.type == kTypeEncoder) {
        for (int c = 0; c < 16; ++c) {
            tagChannelAlarm& a = e.channels[c];
            if (Bit(v, c) && (a.stateBits & kBitEncoder) == 0) {
                a.stateBits |= kBitEncoder;
                EmitAlarm(e, m.type, kSwitchEncoder, 0, c, now);
            } else if (!Bit(v, c)) {
                a.stateBits &= ~kBitEncoder;
            }
        }
    } else if (m.type == kTypeDecoder) {
        const int n = std::min(e.decoderChannels, kChannels);
        for (int c = 0; c < n; ++c) {
            if (m_alarmSwitches[kSwitchMaster] == 0 || m_alarmSwitches[kSwitchDecoder] == 0) {
                break;
            }
            tagChannelAlarm& a = e.channels[c];
            if (Bit(v, c)) {
                a.decoderEndPending = 0;
                a.decoderEndCount = 0;
                if ((a.stateBits & kBitDecoder) == 0) {
                    a.stateBits |= kBitDecoder;
                    EmitAlarm(e, m.type, kSwitchDecoder, 0, c, now);
                }
            } else if ((a.stateBits & kBitDecoder) != 0) {
                a.stateBits &= ~kBitDecoder;
                a.decoderEndPending = 1;
                a.decoderEndCount = 0;
            }
        }
    } else if (m.type >= kTypeAnalysisFirst && m.type <= kTypeAnalysisLast) {
        const uint32_t g = 0x80u << (m.type - kTypeAnalysisFirst);
        for (int c = 0; c < 16; ++c) {
            if (m_alarmSwitches[kSwitchMaster] == 0 || m_alarmSwitches[kSwitchAnalysis] == 0) {
                break;
            }
            tagChannelAlarm& a = e.channels[c];
            if (Bit(v, c) && (a.stateBits & g) == 0) {
                a.stateBits |= g;
                EmitAlarm(e, m.type, kSwitchAnalysis, 0, c, now);
            } else if (!Bit(v, c)) {
                a.stateBits &= ~g;
            }
        }
    } else if (m.type == kTypeDisconnect) {
        WriteDebugLog("DealAlarmData SDK_RV_DISCONNECT_EVENT_MINE....");
        if (single) {
            if (m_owner != nullptr) {
                m_owner->FireOnDisConn(e.login);
            }
            QueueAlarmNotice(701, e.login, m.time, LangId::alaDisconIPC, 0);
        }
    } else if (m.type == kTypeReconnect) {
        // The device may come back with other decoder channels.
        uint8_t decoders[24] = {};
        int returned = 0;
        if (QueryDevAbility(e.login, kAbility41, decoders, sizeof decoders, &returned) == 1) {
            e.decoderChannels = ORLEX::Bytes::loadLE16(decoders);
        }
        if (single) {
            if (m_owner != nullptr) {
                m_owner->FireOnReConn(e.login);
            }
            QueueAlarmNotice(702, e.login, m.time, LangId::alaReconIPC, 0);
        }
    }
}

void CCtl::AlarmCountdowns(tagDeviceEntry& e, const SYSTEMTIME& now) {
    const bool single = SingleChannel(e);
    const int login = e.login;
    const int inputs = single ? 1 : kInputs;
    for (int i = 0; i < inputs; ++i) {
        if (e.inputEndPending[i] != 0 && ++e.inputEndCount[i] >= static_cast<int>(kEndTicks)) {
            e.inputEndCount[i] = 0;
            e.inputEndPending[i] = 0;
            e.inputStateMask &= ~(1u << i);
            if (single && i == 0) {
                EndAlarmRecord(login, 0, kEndInput);
            }
        }
    }
    for (int c = 0; c < kChannels; ++c) {
        tagChannelAlarm& a = e.channels[c];
        if ((a.stateBits & kBitMotion) != 0 && ++a.motionRepeatCount > kMotionRepeatTicks) {
            EmitAlarm(e, kTypeMotion, kSwitchMotion, 0, c, now);
            a.motionRepeatCount = 0;
        }
        if (a.motionEndPending != 0 && ++a.motionEndCount >= kEndTicks) {
            a.motionEndPending = 0;
            a.motionEndCount = 0;
            a.stateBits &= ~kBitMotion;
            if (single && c == 0) {
                QueueAlarmNotice(2, login, now, LangId::alaVdIPC, LangId::alaStop);
                EndAlarmRecord(login, 0, kEndMotion);
            }
        }
        if (a.blindEndPending != 0 && ++a.blindEndCount >= kEndTicks) {
            a.blindEndPending = 0;
            a.blindEndCount = 0;
            a.stateBits &= ~kBitBlind;
            if (single && c == 0) {
                EndAlarmRecord(login, 0, kEndBlind);
            }
        }
    }
    const int n = std::min(e.decoderChannels, kChannels);
    for (int c = 0; c < n; ++c) {
        tagChannelAlarm& a = e.channels[c];
        if (a.decoderEndPending != 0 && ++a.decoderEndCount >= kEndTicks) {
            a.decoderEndPending = 0;
            a.decoderEndCount = 0;
            a.stateBits &= ~kBitDecoder;
        }
    }
    for (int c = 0; c < kChannels; ++c) {
        tagChannelAlarm& a = e.channels[c];
        if (a.lossEndPending != 0 && ++a.lossEndCount >= kEndTicks) {
            a.lossEndPending = 0;
            a.lossEndCount = 0;
            a.stateBits &= ~kBitLoss;
            if (single && c == 0) {
                EndAlarmRecord(login, 0, kEndLoss);
            }
        }
    }
}

// ---- client alarm actions ----

// The file is written once (one key at a time would rewrite it 162 times).
void CCtl::SaveAlarmActions(int index) {
    if (index < 0 || index >= m_deviceCount) {
        return;
    }
    const std::string file = DataFilePath(kSettingsFile);
    if (file.empty()) {
        return;
    }
    const tagDeviceEntry& e = m_devices[index];
    win32::CIniFile ini;
    ini.Load(file);
    const auto set = [&](const std::string& key, uint32_t value) {
        ini.Set(e.address, key, std::to_string(static_cast<int32_t>(value)));
    };
    set("DWACTINPSNA", e.actInputSnap);
    set("DWACTINPREC", e.actInputRecord);
    for (int c = 0; c < kChannels; ++c) {
        for (int a = 0; a < 5; ++a) {
            set(kActionKeys[a] + std::to_string(c + 1), e.channels[c].actions[a]);
        }
    }
    if (!ini.Save(file)) {
        ORLEX_LOG_WARNING(kSettingsFile << ": the alarm actions of " << e.address
                                        << " were not saved");
    }
}

void CCtl::LoadAlarmActions(int index) {
    if (index < 0 || index >= m_deviceCount) {
        return;
    }
    const std::string file = DataFilePath(kSettingsFile);
    if (file.empty()) {
        return;
    }
    tagDeviceEntry& e = m_devices[index];
    // A missing file, section or key reads as 0.
    const auto read = [&](const std::string& key) {
        return static_cast<uint32_t>(GetPrivateProfileInt(e.address, key.c_str(), 0, file.c_str()));
    };
    e.actInputSnap = read("DWACTINPSNA");
    e.actInputRecord = read("DWACTINPREC");
    for (int c = 0; c < kChannels; ++c) {
        for (int a = 0; a < 5; ++a) {
            e.channels[c].actions[a] = read(kActionKeys[a] + std::to_string(c + 1));
        }
    }
}

int CCtl::SetAlarmAct(int login, int kind, int parameter, const char* /*ignored1*/, int action,
                      int actionParameter, const char* /*ignored2*/) {
    const int index = FindDeviceByLogin(login);
    if (index < 0) {
        return -1;
    }
    tagDeviceEntry& e = m_devices[index];
    const bool on = actionParameter == 1;
    const auto change = [on](uint32_t& word, uint32_t bit) {
        word = on ? word | bit : word & ~bit;
    };
    if (kind == 1 && parameter >= 0 && parameter < kChannels) {
        if (action == 1) {
            change(e.actInputSnap, 1u << parameter);
        } else if (action == 2) {
            change(e.actInputRecord, 1u << parameter);
        }
    } else if (kind >= 2 && kind <= 4 && parameter >= 0 && parameter < kChannels && action >= 1 &&
               action <= 5) {
        change(e.channels[parameter].actions[action - 1], KindBit(kind));
    }
    SaveAlarmActions(index);
    return 1;
}

int CCtl::IsAlarmBindToAct(int login, int kind, int parameter, const char* /*ignored1*/, int action,
                           int /*actionParameter*/, const char* /*ignored2*/, char* bound) {
    const int index = FindDeviceByLogin(login);
    if (index < 0 || bound == nullptr || parameter < 0 || parameter >= kChannels) {
        return -1;
    }
    const bool validAction = kind == 1 ? action >= 1 && action <= 2
                                       : kind >= 2 && kind <= 4 && action >= 1 && action <= 5;
    if (!validAction) {
        return -1;
    }
    LoadAlarmActions(index);
    const tagDeviceEntry& e = m_devices[index];
    bool on = false;
    if (kind == 1) {
        on = (((action == 1 ? e.actInputSnap : e.actInputRecord) >> parameter) & 1u) != 0;
    } else {
        on = (e.channels[parameter].actions[action - 1] & KindBit(kind)) != 0;
    }
    *bound = on ? 1 : 0;
    return 1;
}

bool CCtl::SetAlarmTypeFilter(const char* switches) {
    if (switches == nullptr) {
        return false;
    }
    std::memcpy(m_alarmSwitches.data(), switches, kAlarmSwitches);
    return true;
}

bool CCtl::GetAlarmTypeFilter(char* switches) const {
    if (switches == nullptr) {
        return false;
    }
    std::memcpy(switches, m_alarmSwitches.data(), kAlarmSwitches);
    return true;
}
