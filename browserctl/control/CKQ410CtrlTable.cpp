// The control's dispatch table (every method and property with its DISPID),
// its event table, the event interface of the type library (the events and
// OnPlayInfo, which nothing fires) and the type library KQ410Lib.

#include "browserctl/control/CKQ410Ctrl.h"

namespace {

using C = CKQ410Ctrl;
using com::DispatchRow;
using com::DispEvent;
using com::DispGetSet;
using com::DispMethod;
using com::DispProperty;

// RemNextVAAlarmFrame acts on iViewWnd; a caller that passes the pane as
// well gets that argument ignored.
DispatchRow IgnoringOneMoreArgument(DispatchRow row) {
    row.moreArgs = 1;
    com::MemberInvoker inner = row.call;
    row.call = [inner](com::CDispatchObject& object, com::MemberCall& call) {
        com::MemberCall declared = call;
        declared.count = 0;
        const HRESULT hr = inner(object, declared);
        call.failedArg = declared.failedArg;
        return hr;
    };
    return row;
}

// SetColortypeCfg takes eleven arguments; a ten-argument call gets 0 as the last.
DispatchRow ZeroForAMissingLastArgument(DispatchRow row) {
    row.fewerArgs = 1;
    const UINT declared = static_cast<UINT>(row.desc.params.size());
    com::MemberInvoker inner = row.call;
    row.call = [inner, declared](com::CDispatchObject& object, com::MemberCall& call) {
        if (call.count + 1 != declared) {
            return inner(object, call);
        }
        COleVariant zero(0L);
        std::vector<const VARIANT*> args(call.args, call.args + call.count);
        args.push_back(&zero);
        com::MemberCall full = call;
        full.args = args.data();
        full.count = declared;
        const HRESULT hr = inner(object, full);
        call.failedArg = full.failedArg;
        return hr;
    };
    return row;
}

// A plain I4 property kept in element index of a member array.
template <std::size_t N>
DispatchRow ArrayElement(const char* name, DISPID dispid, long (C::*array)[N], int index) {
    DispatchRow row;
    row.desc = com::MemberDesc{name, dispid, com::MemberKind::Property, VT_I4, true, true, {}};
    row.call = [array, index](com::CDispatchObject& object, com::MemberCall& call) {
        return com::detail::ResultTraits<long>::Store((static_cast<C&>(object).*array)[index],
                                                      *call.result);
    };
    row.put = [array, index](com::CDispatchObject& object, com::MemberCall& call) {
        long value = 0;
        const HRESULT hr = com::detail::ArgTraits<long>::Load(*call.args[0], value);
        if (FAILED(hr)) {
            call.failedArg = 0;
            return hr;
        }
        (static_cast<C&>(object).*array)[index] = value;
        return S_OK;
    };
    return row;
}

std::vector<DispatchRow> Rows() {
    std::vector<DispatchRow> rows = {
        // ---- properties ----
        DispProperty("iMode", 8, &C::m_iMode),
        DispProperty("strIP", 10, &C::m_strIP),
        DispProperty("iPort", 11, &C::m_iPort),
        DispProperty("strName", 12, &C::m_strName),
        DispProperty("strPassword", 13, &C::m_strPassword),
        DispProperty("iCurSelWnd", 16, &C::m_iCurSelWnd),
        DispProperty("iViewWnd", 18, &C::m_iViewWnd),
        DispProperty("iChaOpe", 37, &C::m_iChaOpe),
        DispProperty("iLnkMod", 38, &C::m_iLnkMod),
        DispProperty("iSlt", 40, &C::m_iSlt),
        DispProperty("iFullScreen", 42, &C::m_iFullScreen),
        DispProperty("strCapPicFld", 44, &C::m_strCapPicFld),
        DispProperty("strLacRecFld", 45, &C::m_strLacRecFld),
        DispProperty("sFilePathName", 48, &C::m_sFilePathName),
        DispProperty("PTZCmd", 50, &C::m_PTZCmd),
        DispProperty("PTZParam", 51, &C::m_PTZParam),
        DispProperty("iBri", 53, &C::m_iBri),
        DispProperty("iHue", 54, &C::m_iHue),
        DispProperty("iCon", 55, &C::m_iCon),
        DispProperty("iSat", 56, &C::m_iSat),
        DispProperty("iWhiAct", 59, &C::m_iWhiAct),
        DispProperty("iTrueOrFlase", 60, &C::m_iTrueOrFlase),
        DispProperty("iPBChaOpe", 63, &C::m_iPBChaOpe),
        DispProperty("sPBFilePathName", 80, &C::m_sPBFilePathName),
        DispProperty("iPBIsPause", 83, &C::m_iPBIsPause),
        DispProperty("fPBRelativePos", 87, &C::m_fPBRelativePos),
        DispProperty("iRecFileType", 96, &C::m_iRecFileType),
        DispProperty("sRPBSepcFileName", 97, &C::m_sRPBSepcFileName),
        DispProperty("iPBIsStep", 114, &C::m_iPBIsStep),
        DispProperty("iPlayingBufNum", 119, &C::m_iPlayingBufNum),
        DispProperty("iPBSpeedLocal", 121, &C::m_iPBSpeedLocal),
        DispProperty("iLanguage", 123, &C::m_iLanguage, &C::OnLanguageChanged),
        DispProperty("iPBSpeedRemote", 124, &C::m_iPBSpeedRemote),
        DispProperty("iID", 134, &C::m_iID),
        DispProperty("iRemPlayID", 135, &C::m_iRemPlayID),
        DispProperty("iLocPlayID", 136, &C::m_iLocPlayID),
        DispProperty("iRemFindHandle", 137, &C::m_iRemFindHandle),
        DispProperty("iRealType", 145, &C::m_iRealType),
        DispProperty("iIsBind", 150, &C::m_iIsBind),
        DispProperty("iFluency", 155, &C::m_iFluency),
        DispProperty("iRecFileMaxSize", 159, &C::m_iRecFileMaxSize),
        DispProperty("iRPBBTMSize", 168, &C::m_iRPBBTMSize),
        DispProperty("iCurSelWndCha", 174, &C::m_iCurSelWndCha),
        DispProperty("sLanguage", 178, &C::m_sLanguage, &C::OnSLanguageChanged),
        DispProperty("strDefaultName", 182, &C::m_strDefaultName),
        DispProperty("strDefaultPassword", 183, &C::m_strDefaultPassword),
        DispProperty("lDefaltSave", 184, &C::m_lDefaltSave),
        DispProperty("sLanguage2", 186, &C::m_sLanguage2, &C::OnSLanguage2Changed),
        DispGetSet("TitleBarVisual", 189, &C::GetTitleBarVisual, &C::SetTitleBarVisual),
        DispGetSet("WndButtonVisual", 190, &C::GetWndButtonVisual, &C::SetWndButtonVisual),
        DispGetSet("m_nNetMode", 192, &C::GetNetMode, &C::SetNetMode),

        // ---- login and device ----
        DispMethod("Login", 9, &C::Login),
        DispMethod("Logout", 14, &C::Logout),
        DispMethod("RefreshCtrl", 6, &C::RefreshCtrl),
        DispMethod("UnInit", 107, &C::UnInit),
        DispMethod("Init", 108, &C::Init),
        DispMethod("ChangeMode", 7, &C::ChangeMode),
        DispMethod("RebootDevice", 152, &C::RebootDevice),
        DispMethod("DefaultConfigDev", 153, &C::DefaultConfigDev),
        DispMethod("GetNetSDKLastErrorStr", 172, &C::GetNetSDKLastErrorStr),
        DispMethod("GetLastSDKErrorStr", 171, &C::GetLastSDKErrorStr),
        DispMethod("GetDevAbility", 202, &C::GetDevAbility,
                   {"lLoginID", "lType", "lParam1", "lParam2", "strParam"}),
        DispMethod("GetSubStreamCount", 196, &C::GetSubStreamCount, {"lLoginID"}),
        DispMethod("GetDefaultLoginData", 181, &C::GetDefaultLoginData, {"strIP"}),
        DispMethod("SetDefaultLoginData", 180, &C::SetDefaultLoginData,
                   {"strIP", "lSave", "strName", "strPassword"}),

        // ---- live view and panes ----
        DispMethod("StartView", 17, &C::StartView),
        DispMethod("StartViewAll", 169, &C::StartViewAll),
        DispMethod("StopVideo", 139, &C::StopVideo),
        DispMethod("RemStopPlayBack", 76, &C::RemStopPlayBack),
        DispMethod("StopVideoAll", 170, &C::StopVideoAll),
        DispMethod("StopView", 35, &C::StopView),
        DispMethod("SetWndSlt", 39, &C::SetWndSlt),
        DispMethod("FullScreen", 41, &C::FullScreen),
        DispMethod("GetCurSelWnd", 15, &C::GetCurSelWnd),
        DispMethod("GetCurSelWndAndCha", 175, &C::GetCurSelWndAndCha),
        DispMethod("AdjustFluency", 154, &C::AdjustFluency),
        DispMethod("SetPlayingBufNum", 118, &C::SetPlayingBufNum),
        DispMethod("RealPlaySound", 141, &C::RealPlaySound),
        DispMethod("RealStopSound", 142, &C::RealStopSound),
        DispMethod("StartTalk", 115, &C::StartTalk),
        DispMethod("StopTalk", 116, &C::StopTalk),
        IgnoringOneMoreArgument(DispMethod("RemNextVAAlarmFrame", 197, &C::RemNextVAAlarmFrame)),

        // ---- snapshots, recording and folders ----
        DispMethod("Snapshot", 140, &C::Snapshot),
        DispMethod("CapturePicture", 117, &C::CapturePicture),
        DispMethod("CapturePictures", 191, &C::CapturePictures,
                   {"lLogID", "lWnd", "lCount", "strFileName"}),
        DispMethod("RealStartRecord", 143, &C::RealStartRecord),
        DispMethod("RealStopRecord", 144, &C::RealStopRecord),
        DispMethod("GetFld", 43, &C::GetFld),
        DispMethod("SetFld", 46, &C::SetFld),
        DispMethod("SetPath", 166, &C::SetPath, {"lWhichPath"}),
        DispMethod("SetRecordSize", 179, &C::SetRecordSize),

        // ---- PTZ and picture ----
        DispMethod("PTZControl", 49, &C::PTZControl),
        DispMethod("PTZControlAdv", 158, &C::PTZControlAdv,
                   {"lDevID", "lChannel", "lCommand", "lPar1", "lPar2", "lPar3", "lStop"}),
        DispMethod("GetImgPar", 52, &C::GetImgPar),
        DispMethod("SetImgPar", 57, &C::SetImgPar),
        DispMethod("GetColorTypeTable", 198, &C::GetColorTypeTable, {"lLoginID", "lChannel"}),
        DispMethod("GetColorTypeCfg", 199, &C::GetColorTypeCfg, {"lLoginID", "lChannel"}),
        ZeroForAMissingLastArgument(
            DispMethod("SetColortypeCfg", 200, &C::SetColortypeCfg,
                       {"lLoginID", "lChannel", "strType", "lBrightness", "lContrast",
                        "lSaturation", "lHue", "isGainEn", "lGain", "lSharpness", "lValue"})),
        DispMethod("ShowPTZAdvCfgDlg", 157, &C::ShowPTZAdvCfgDlg),
        DispMethod("ShowCameraCfgDlg", 201, &C::ShowCameraCfgDlg, {"lLoginID", "lChannel"}),

        // ---- remote recordings ----
        DispMethod("RemFindFileBegin", 93, &C::RemFindFileBegin),
        DispMethod("RemFindNextFile", 95, &C::RemFindNextFile),
        DispMethod("RemFindFileEnd", 94, &C::RemFindFileEnd),
        DispMethod(
            "RemPlayBackByTime", 195, &C::RemPlayBackByTime,
            {"lLoginID", "lWnd", "lChannel", "lSYear", "lSMonth", "lSDay", "lSHour", "lSMinute",
             "lSSecond", "lEYear", "lEMonth", "lEDay", "lEHour", "lEMinute", "lESecond"}),
        DispMethod("RemPlayBack", 62, &C::RemPlayBack),
        DispMethod("RemPlayBackFile", 98, &C::RemPlayBackFile),
        DispMethod("RemPause", 99, &C::RemPause),
        DispMethod("RemFast", 100, &C::RemFast),
        DispMethod("RemSlow", 101, &C::RemSlow),
        DispMethod("RemNormal", 111, &C::RemNormal),
        DispMethod("RemStep", 113, &C::RemStep),
        DispMethod("RemSetPlayPos", 102, &C::RemSetPlayPos),
        DispMethod("RemGetPlayPos", 103, &C::RemGetPlayPos),
        DispMethod("RemCapPic", 104, &C::RemCapPic),
        DispMethod("RemPlaySound", 105, &C::RemPlaySound),
        DispMethod("RemStopSound", 106, &C::RemStopSound),
        DispMethod("RemGetPlaySpeed", 125, &C::RemGetPlaySpeed),
        DispMethod("DownRecFile", 177, &C::DownRecFile, {"devID", "strRemFileName"}),
        DispMethod("ShowRecFileDlg", 167, &C::ShowRecFileDlg),

        // ---- local recordings ----
        DispMethod("LocFindRecFile", 77, &C::LocFindRecFile),
        DispMethod("LocFindNextRecFile", 78, &C::LocFindNextRecFile),
        DispMethod("LocOpeFilDlg", 109, &C::LocOpeFilDlg),
        DispMethod("LocPlayBackFile", 79, &C::LocPlayBackFile),
        DispMethod("LocStopPlayBack", 81, &C::LocStopPlayBack),
        DispMethod("LocPause", 82, &C::LocPause),
        DispMethod("LocFast", 84, &C::LocFast),
        DispMethod("LocSlow", 85, &C::LocSlow),
        DispMethod("LocNormal", 110, &C::LocNormal),
        DispMethod("LocStep", 112, &C::LocStep),
        DispMethod("LocSetPlayPos", 86, &C::LocSetPlayPos),
        DispMethod("LocGetPlayPos", 88, &C::LocGetPlayPos),
        DispMethod("LocPlaySound", 89, &C::LocPlaySound),
        DispMethod("LocStopSound", 90, &C::LocStopSound),
        DispMethod("LocCapPic", 91, &C::LocCapPic),
        DispMethod("LocGetPlaySpeed", 122, &C::LocGetPlaySpeed),

        // ---- alarms ----
        DispMethod("SetAlarmAct", 146, &C::SetAlarmAct,
                   {"lLogID", "lAlarm", "lAlarmPar", "sAlarmPar", "lAct", "lActPar", "sActPar"}),
        DispMethod("IsAlarmBindToAct", 149, &C::IsAlarmBindToAct,
                   {"lLogID", "lAlarm", "lAlarmPar", "sAlarmPar", "lAct", "lActPar", "sActPar"}),
        DispMethod("ShowAlarmDlg", 173, &C::ShowAlarmDlg),
        DispMethod("SetMotAlaAct", 58, &C::SetMotAlaAct),
        DispMethod("SetComAlaAct", 61, &C::SetComAlaAct),

        // ---- dialogs, configuration and upgrade ----
        DispMethod("ShowDlgConfig", 133, &C::ShowDlgConfig),
        DispMethod("ShowDlgTorel", 187, &C::ShowDlgTorel),
        DispMethod("OverlayDlgLog", 147, &C::OverlayDlgLog),
        DispMethod("OverlayDlgUser", 148, &C::OverlayDlgUser),
        DispMethod("DestroyAllDialog", 151, &C::DestroyAllDialog),
        DispMethod("ShowAboutDlg", 163, &C::ShowAboutDlg),
        DispMethod("AboutBox", DISPID_ABOUTBOX, &C::AboutBox),
        DispMethod("SoftUpdateDlg", 161, &C::SoftUpdateDlg, {"devID", "strFile"}),
        DispMethod("SoftUpdateByLogID", 156, &C::SoftUpdateByLogID, {"lLogID"}),
        DispMethod("SelectUpdateFile", 162, &C::SelectUpdateFile, {"strSuffix"}),
        DispMethod("ShowSetViedoDlg", 194, &C::ShowSetViedoDlg, {"lLoginID"}),
        DispMethod("ShowNetModeDlg", 193, &C::ShowNetModeDlg, {"lLoginID"}),
        DispMethod("SoftUpdate", 47, &C::SoftUpdate),
        DispMethod("SoftUpdateStop", 138, &C::SoftUpdateStop),

        // ---- languages and names ----
        DispMethod("Translate", 164, &C::Translate, {"strStr"}),
        DispMethod("GetSurportLangList", 185, &C::GetSurportLangList),
        DispMethod("GetChannelName", 165, &C::GetChannelName),
        DispMethod("GetChannelNameDigiChan", 188, &C::GetChannelNameDigiChan),

        // ---- others ----
        DispMethod("WriteLog", 120, &C::WriteLog, {"sLog"}),
        DispMethod("SetStyle", 176, &C::SetStyle, {"lDVR"}),
    };
    // iWnd1Chan (19) to iWnd16Chan (34): one member array, one row each.
    static const char* const kWndChan[16] = {
        "iWnd1Chan",  "iWnd2Chan",  "iWnd3Chan",  "iWnd4Chan",  "iWnd5Chan",  "iWnd6Chan",
        "iWnd7Chan",  "iWnd8Chan",  "iWnd9Chan",  "iWnd10Chan", "iWnd11Chan", "iWnd12Chan",
        "iWnd13Chan", "iWnd14Chan", "iWnd15Chan", "iWnd16Chan"};
    static const char* const kStart[6] = {"iPBStartYear", "iPBStartMonth",  "iPBStartDay",
                                          "iPBStartHour", "iPBStartMinute", "iPBStartSecond"};
    static const char* const kEnd[6] = {"iPBEndYear", "iPBEndMonth",  "iPBEndDay",
                                        "iPBEndHour", "iPBEndMinute", "iPBEndSecond"};
    for (int i = 0; i < 16; ++i) {
        rows.push_back(ArrayElement(kWndChan[i], 19 + i, &C::m_iWndChan, i));
    }
    for (int i = 0; i < 6; ++i) {
        rows.push_back(ArrayElement(kStart[i], 64 + i, &C::m_iPBStart, i));
        rows.push_back(ArrayElement(kEnd[i], 70 + i, &C::m_iPBEnd, i));
    }
    return rows;
}

}  // namespace

const com::CDispatchTable& CKQ410Ctrl::Table() {
    static const com::CDispatchTable table("_DKQ410DVR", IID_DKQ410DVR, Rows());
    return table;
}

const com::CDispatchTable& CKQ410Ctrl::GetDispatchTable() const {
    return Table();
}

namespace {

std::vector<com::MemberDesc> Events() {
    return {
        DispEvent("OnSoftUpdateProcess", 2, {{"lRate", VT_I4}}),
        DispEvent("OnLogout", 3, {{"lNot", VT_I4}}),
        DispEvent("OnWndSelChanged", 4, {{"lWndSel", VT_I4}}),
        DispEvent("OnFullScreen", 5, {{"lFull", VT_I4}}),
        DispEvent("OnPBLEnd", 6, {{"lPar", VT_I4}}),
        DispEvent("OnLogout2", 8, {{"nID", VT_I4}}),
        DispEvent("OnDisConn", 9, {{"nID", VT_I4}}),
        DispEvent("OnReConn", 10, {{"nID", VT_I4}}),
        DispEvent("OnLoginResult2", 11,
                  {{"lResult", VT_I4},
                   {"sIP", VT_BSTR},
                   {"lPort", VT_I4},
                   {"sName", VT_BSTR},
                   {"sPassword", VT_BSTR},
                   {"iID", VT_I4}}),
        DispEvent("OnAlarmEvent", 12,
                  {{"lDevID", VT_I4},
                   {"lCha", VT_I4},
                   {"lAlarmType", VT_I4},
                   {"lIsAlarming", VT_I4},
                   {"lParam1", VT_I4},
                   {"lParam2", VT_I4}}),
        DispEvent("OnRecordEvent", 14,
                  {{"lDevID", VT_I4},
                   {"lCha", VT_I4},
                   {"lIsRecording", VT_I4},
                   {"sFilePathName", VT_BSTR}}),
        DispEvent(
            "OnSnapshotEvent", 15,
            {{"lType", VT_I4}, {"lDevID", VT_I4}, {"lCha", VT_I4}, {"sFilePathName", VT_BSTR}}),
        DispEvent("OnAlarmEvent2", 16,
                  {{"lDevID", VT_I4},
                   {"lCha", VT_I4},
                   {"lAlarmType", VT_I4},
                   {"lIsAlarming", VT_I4},
                   {"sPar1", VT_BSTR},
                   {"sPar2", VT_BSTR}}),
        DispEvent("OnWndPlay", 17,
                  {{"lWnd", VT_I4},
                   {"lChan", VT_I4},
                   {"lPlayOrStop", VT_I4},
                   {"lPlayType", VT_I4},
                   {"lPar1", VT_I4},
                   {"lPar2", VT_I4},
                   {"sPar1", VT_BSTR},
                   {"sPar2", VT_BSTR}}),
        DispEvent("OnWndSelect", 18,
                  {{"lWnd", VT_I4},
                   {"lChan", VT_I4},
                   {"lPlayOrStop", VT_I4},
                   {"lPlayType", VT_I4},
                   {"lPar1", VT_I4},
                   {"lPar2", VT_I4},
                   {"strPar1", VT_BSTR},
                   {"strPar2", VT_BSTR}}),
        DispEvent("CloseIE", 19, {{"lEvent", VT_I4}}),
        DispEvent("OnDisconnect", 20, {{"lDevID", VT_I4}}),
        DispEvent("OnCurUsrPwdChanged", 21, {{"strName", VT_BSTR}, {"strPassword", VT_BSTR}}),
        DispEvent("OnReturnDevType", 22, {{"devType", VT_I4}}),
        DispEvent(
            "OnEventNotify", 23,
            {{"lType", VT_I4}, {"lParam1", VT_I4}, {"lParam2", VT_I4}, {"strParam", VT_BSTR}}),
    };
}

}  // namespace

const ITypeInfo& CKQ410Ctrl::EventTable() {
    static const ITypeInfo events("_DKQ410DVREvents", IID_DKQ410DVREvents, Events());
    return events;
}

const ITypeInfo* CKQ410Ctrl::GetEventTable() const {
    return &EventTable();
}

const ITypeInfo& CKQ410Ctrl::EventDescription() {
    static const ITypeInfo description = [] {
        std::vector<com::MemberDesc> members = Events();
        com::MemberDesc playInfo = DispEvent("OnPlayInfo", 24, {{"lType", VT_I4}});
        playInfo.type = VT_I4;
        members.push_back(playInfo);
        return ITypeInfo("_DKQ410DVREvents", IID_DKQ410DVREvents, members);
    }();
    return description;
}

const ITypeLib& CKQ410Ctrl::TypeLib() {
    static const ITypeLib lib("KQ410Lib", LIBID_KQ410Lib, 1, 0, 0x409, "ActivX",
                              {&Table().TypeInfo(), &EventDescription()},
                              {com::CoClassDesc{"KQ410DVR", CLSID_KQ410DVR, "OCXControl",
                                                &Table().TypeInfo(), &EventDescription()}});
    return lib;
}
