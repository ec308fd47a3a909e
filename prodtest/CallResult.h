#pragma once

// How Corvala reads the results of camclient's calls: one table, used by
// every page. camclient passes the device SDK's result on where it reaches
// the device (1 = success, 0 = failure), answers -1 for a call it does not
// support (it sends nothing), and gives handles (0 = failure) or its own
// codes (0 = done, -101, -1, -1002, -1003) elsewhere. A page asks
// ReadCallResult and shows UnsupportedText() for NotSupported, never a
// success or a plain failure. Any thread.

#include <string>

namespace QCHELPER {

// The camclient calls whose results the pages read.
enum class QelCall {
    Login,            // QELSDK_Login: handle, 0 = failure
    VideoRealPlay,    // play handle, 0 = failure
    AudioStartTalk,   // talk handle, 0 = failure
    QueryDevVersion,  // the SDK's result
    GetDeviceConfig,  // command 260: the SDK's result
    SetDeviceConfig,  // command 260: the SDK's result
    GetOtherConfig,   // other commands (258, 261, 262): 0 done; -1 today (nothing sent)
    SetOtherConfig,
    SetDTime,             // the SDK's result
    DeviceCtrl,           // the SDK's result (0xC002); other commands -1
    AudioStartPlay,       // 1
    PTZControl,           // -1 (not supported)
    AudioStartBroadcast,  // a positive handle; -1 today (not supported)
    AudioSendDataToBroadcast,
    AdvDeviceConfig,  // 0 / -101 / -1 / -1002 (not supported) / -1003
    FirewareUpgrade,  // 0 started / -1, -2, -3
    CheckBandwidth,   // 0 (the request is not forwarded; the device runs its client)
};

enum class CallOutcome { Done, Failed, NotSupported };

// The outcome of result as call's result.
CallOutcome ReadCallResult(QelCall call, int result);
// ReadCallResult(call, result) == Done.
bool IsDone(QelCall call, int result);
// The configuration call of command: GetDeviceConfig / SetDeviceConfig for
// 260, GetOtherConfig / SetOtherConfig for every other command.
QelCall GetConfigCall(int command);
QelCall SetConfigCall(int command);

// The text shown for NotSupported: section configuration, key
// msgUnsupported, built-in "设备库不支持此操作".
std::string UnsupportedText();

// The login result text: success (section string, key szSuccessfully,
// resource 113), else the base failure text (section configuration, key
// msgLoginFailed, resource 2024) with the reason of lastError: -101 time-out,
// -32010/-32011 account or password, -32012 locked, -32013 black list.
std::string LoginResultText(bool loggedIn, int lastError);
// The failure text alone: the base text, and for a known lastError the
// separator, the reason and "!" (the main list uses ",", the pages ", ").
std::string LoginFailureText(int lastError, const std::string& separator);

}  // namespace QCHELPER
