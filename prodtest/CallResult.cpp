#include "prodtest/CallResult.h"

#include "prodtest/LangText.h"
#include "prodtest/Resource.h"

namespace QCHELPER {

namespace {

// How one call answers.
enum class Rule {
    Handle,        // non-zero done, 0 failed
    SdkResult,     // 1 done, -1 not supported, anything else failed
    OwnCode,       // 0 done, -1002 not supported, anything else failed
    ZeroIsDone,    // 0 done, anything else failed
    ZeroOrNone,    // 0 done, -1 not supported, anything else failed
    Positive,      // a positive handle done, -1 not supported, anything else failed
    NotSupported,  // camclient sends nothing: -1 not supported (0 would be the old stand-in)
};

struct Row {
    QelCall call;
    Rule rule;
};

const Row kRows[] = {
    {QelCall::Login, Rule::Handle},
    {QelCall::VideoRealPlay, Rule::Handle},
    {QelCall::AudioStartTalk, Rule::Handle},
    {QelCall::QueryDevVersion, Rule::SdkResult},
    {QelCall::GetDeviceConfig, Rule::SdkResult},
    {QelCall::SetDeviceConfig, Rule::SdkResult},
    {QelCall::GetOtherConfig, Rule::ZeroOrNone},
    {QelCall::SetOtherConfig, Rule::ZeroOrNone},
    {QelCall::SetDTime, Rule::SdkResult},
    {QelCall::DeviceCtrl, Rule::SdkResult},
    {QelCall::AudioStartPlay, Rule::SdkResult},
    {QelCall::PTZControl, Rule::SdkResult},
    {QelCall::AudioStartBroadcast, Rule::Positive},
    {QelCall::AudioSendDataToBroadcast, Rule::NotSupported},
    {QelCall::AdvDeviceConfig, Rule::OwnCode},
    {QelCall::FirewareUpgrade, Rule::ZeroIsDone},
    {QelCall::CheckBandwidth, Rule::ZeroIsDone},
};

constexpr int kNotSupported = -1;       // camclient: sent nothing
constexpr int kUnknownCommand = -1002;  // search channel: command not supported
constexpr int kCameraConfig = 260;      // the one configuration command camclient forwards

Rule RuleOf(QelCall call) {
    for (const Row& row : kRows) {
        if (row.call == call) {
            return row.rule;
        }
    }
    return Rule::ZeroIsDone;
}

}  // namespace

CallOutcome ReadCallResult(QelCall call, int result) {
    switch (RuleOf(call)) {
        case Rule::Handle:
            return result != 0 ? CallOutcome::Done : CallOutcome::Failed;
        case Rule::SdkResult:
            if (result == 1) {
                return CallOutcome::Done;
            }
            return result == kNotSupported ? CallOutcome::NotSupported : CallOutcome::Failed;
        case Rule::OwnCode:
            if (result == 0) {
                return CallOutcome::Done;
            }
            return result == kUnknownCommand ? CallOutcome::NotSupported : CallOutcome::Failed;
        case Rule::ZeroOrNone:
            if (result == 0) {
                return CallOutcome::Done;
            }
            return result == kNotSupported ? CallOutcome::NotSupported : CallOutcome::Failed;
        case Rule::Positive:
            if (result > 0) {
                return CallOutcome::Done;
            }
            return result == kNotSupported ? CallOutcome::NotSupported : CallOutcome::Failed;
        case Rule::NotSupported:
            return result == kNotSupported ? CallOutcome::NotSupported : CallOutcome::Failed;
        case Rule::ZeroIsDone:
            break;
    }
    return result == 0 ? CallOutcome::Done : CallOutcome::Failed;
}

bool IsDone(QelCall call, int result) {
    return ReadCallResult(call, result) == CallOutcome::Done;
}

QelCall GetConfigCall(int command) {
    return command == kCameraConfig ? QelCall::GetDeviceConfig : QelCall::GetOtherConfig;
}

QelCall SetConfigCall(int command) {
    return command == kCameraConfig ? QelCall::SetDeviceConfig : QelCall::SetOtherConfig;
}

std::string UnsupportedText() {
    return GetLangTextOr("configuration", "msgUnsupported", "设备库不支持此操作");
}

std::string LoginResultText(bool loggedIn, int lastError) {
    if (loggedIn) {
        return GetLangText("string", "szSuccessfully", IDS_SUCCESSFULLY);
    }
    return LoginFailureText(lastError, ",");
}

std::string LoginFailureText(int lastError, const std::string& separator) {
    struct Reason {
        int code;
        const char* key;
        unsigned resId;
    };
    static const Reason kReasons[] = {
        {-101, "msgConnectTimeout", IDS_CONNECT_TIMEOUT},
        {-32010, "msgErrAccountOrPwd", IDS_ACCOUNT_OR_PWD},
        {-32011, "msgErrAccountOrPwd", IDS_ACCOUNT_OR_PWD},
        {-32012, "msgAccountLocked", IDS_ACCOUNT_LOCKED},
        {-32013, "msgBlackList", IDS_ACCOUNT_BLACKLIST},
    };
    std::string text = GetLangText("configuration", "msgLoginFailed", IDS_LOGIN_FAILED);
    for (const Reason& r : kReasons) {
        if (r.code == lastError) {
            return text + separator + GetLangText("configuration", r.key, r.resId) + "!";
        }
    }
    return text;
}

}  // namespace QCHELPER
