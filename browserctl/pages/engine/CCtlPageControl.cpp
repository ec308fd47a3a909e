#include "browserctl/pages/engine/CCtlPageControl.h"

#include <cstdint>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/CLangIni.h"
#include "platform/win32/WinBase.h"

CCtlPageControl::CCtlPageControl(CCtl& engine, std::function<void(int)> fireCloseIE,
                                 std::function<void(int)> pause)
    : m_engine(engine), m_fireCloseIE(std::move(fireCloseIE)), m_pause(std::move(pause)) {}

int CCtlPageControl::GetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                                  int* returned, void* query, int querySize, int waitMs) {
    return m_engine.GetDevConfig(login, static_cast<int>(command), channel, buffer, size, returned,
                                 query, querySize, waitMs);
}

int CCtlPageControl::SetDevConfig(int login, uint32_t command, int channel, const void* buffer,
                                  int size) {
    return m_engine.SetDevConfig(login, static_cast<int>(command), channel,
                                 const_cast<void*>(buffer), size);
}

int CCtlPageControl::QueryDevAbility(int login, int type, void* buffer, int size, int* returned) {
    return m_engine.QueryDevAbility(login, type, buffer, size, returned);
}

int CCtlPageControl::QueryDevState(int login, int type, void* buffer, int size, int* returned) {
    return m_engine.QueryDevState(login, type, buffer, size, returned);
}

int CCtlPageControl::AdapterGetDevConfig(int login, uint32_t command, int channel, void* buffer,
                                         int size, int* returned, int waitMs) {
    // The engine hands reads to its adapter object as they are (no lock, no error kept).
    return m_engine.GetDevConfig(login, static_cast<int>(command), channel, buffer, size, returned,
                                 nullptr, 0, waitMs);
}

int CCtlPageControl::QueryRecordState(int login, void* buffer, int size, int* returned) {
    return m_engine.QueryRecordState(login, buffer, size, returned);
}

int CCtlPageControl::SetRecordState(int login, const void* buffer, int size) {
    return m_engine.SetRecordState(login, buffer, size);
}

int CCtlPageControl::QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned) {
    return m_engine.QueryAlarmIOState(login, type, buffer, size, returned);
}

int CCtlPageControl::SetAlarmOutState(int login, const void* buffer, int size) {
    if (buffer == nullptr || size < 0) {
        return -1;
    }
    // The engine's call takes a writable buffer; it only sends it.
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(buffer),
                              static_cast<const uint8_t*>(buffer) + size);
    return m_engine.SetAlarmOutState(login, 0, copy.data(), size);
}

int CCtlPageControl::RebootDevice(int login) {
    return m_engine.RebootDevice(login);
}

int CCtlPageControl::GetSDKVersion(int* version) {
    return m_engine.GetSDKVersion(version);
}

int CCtlPageControl::GetPlayerVersion(int* version) {
    return m_engine.GetPlayerVersion(version);
}

int CCtlPageControl::GetLoginUserName(int login, std::string& name) {
    return m_engine.GetLoginUserName(login, name);
}

CString CCtlPageControl::GetLangTextById(int id) {
    return CString(m_engine.GetLangText(static_cast<tagLangStringID>(id)));
}

CString CCtlPageControl::GetLangString(const char* key) {
    return key ? CString(CLangIni::Instance()->GetString(key)) : CString();
}

void CCtlPageControl::TranslateDialog(CWnd& dialog) {
    CLangIni::Instance()->TranslateDialog(&dialog);
}

void CCtlPageControl::FireCloseIE(int code) {
    if (m_fireCloseIE) {
        m_fireCloseIE(code);
    }
}

void CCtlPageControl::Pause(int ms) {
    if (m_pause) {
        m_pause(ms);
    } else if (ms > 0) {
        ::Sleep(static_cast<DWORD>(ms));
    }
}

int CCtlPageControl::AdapterSetChannelColor(int login, int channel, int brightness, int hue,
                                            int contrast, int saturation, int gainEnable,
                                            int gain) {
    return m_engine.SetChannelColorEx(login, channel, brightness, hue, contrast, saturation,
                                      gainEnable, gain);
}

int CCtlPageControl::AdapterGetEncodeInfo(int login, void* buffer, int size, int* count,
                                          int waitMs) {
    return m_engine.GetEncodeInfo(login, buffer, size, count, waitMs);
}

void CCtlPageControl::FireEventNotify(int a, int b, int c, const CString& text) {
    if (m_fireEventNotify) {
        m_fireEventNotify(a, b, c, text);
    }
}

int CCtlPageControl::RestoreDefaults(int login, int mask) {
    return m_engine.RestoreDefaults(login, mask) == 1 ? 1 : -1;
}

int CCtlPageControl::ExportConfigFile(int login, int area, const char* path) {
    return m_engine.ExportConfigFile(login, area, path) == 1 ? 1 : -1;
}

int CCtlPageControl::ImportConfigFile(int login, const char* path) {
    return m_engine.ImportConfigFile(login, path) == 1 ? 1 : -1;
}

int CCtlPageControl::DeviceTime(int operation, int login, SDK_TIME* time) {
    return m_engine.DeviceTime(operation, login, time) == 1 ? 1 : -1;
}

int CCtlPageControl::QueryDiskState(int login, void* buffer128) {
    return m_engine.QueryDiskState(login, buffer128) == 1 ? 1 : -1;
}

int CCtlPageControl::ControlDisk(int login, int operation, const void* record, int size) {
    // The record names its own size (first word); the device library sends that many bytes.
    if (record == nullptr || size < 8 ||
        ORLEX::Bytes::loadLE32(record) != static_cast<uint32_t>(size)) {
        return -1;
    }
    return m_engine.ControlDisk(login, operation, reinterpret_cast<intptr_t>(record)) == 1 ? 1 : -1;
}

int CCtlPageControl::FindPanePlayHandle(int login, int channel) {
    return m_engine.FindPanePlayHandle(login, channel);
}

int CCtlPageControl::StartPreview(HWND window, int login, int channel, int* play) {
    int loginOut = 0;
    return m_engine.StartPreview(window, login, channel, &loginOut, play) == 1 ? 1 : -1;
}

int CCtlPageControl::StopPreview(int play) {
    return m_engine.StopPreview(play);
}

int CCtlPageControl::CapturePictureByHandle(int play, const char* file) {
    return m_engine.CapturePictureByHandle(play, file) == 1 ? 1 : -1;
}

int CCtlPageControl::PTZControl(int login, int channel, int command, int parameter) {
    return m_engine.PTZControl(login, channel, command, parameter) == 1 ? 1 : -1;
}

int CCtlPageControl::AdapterQueryLog(int login, int type, void* buffer, int size, int* count,
                                     int filter, const void* range, int rangeSize, int waitMs) {
    return m_engine.QueryLog(login, type, buffer, size, count, filter, range, rangeSize, waitMs) ==
                   1
               ? 1
               : -1;
}

int CCtlPageControl::EngineLanguage() {
    return m_engine.GetLanguage();
}

int CCtlPageControl::PTZControlAdv(int login, int channel, int command, int value1, int value2,
                                   int value3, int stop) {
    return m_engine.PTZControlAdv(login, channel, command, value1, value2, value3, stop);
}

int CCtlPageControl::LastErrorText(CString& text) {
    tagLangString error;
    m_engine.KeepAdapterError();
    if (m_engine.GetLastErrorText(&error) != 1) {
        return 0;
    }
    text = CString(error.text.c_str());
    return 1;
}

int CCtlPageControl::StartUpgrade(int login, const char* path, fUpgradeCallBack callback,
                                  void* user) {
    return m_engine.StartUpgrade(login, path, callback, user) == 1 ? 1 : -1;
}

int CCtlPageControl::StopUpgrade(int login) {
    return m_engine.StopUpgrade(login);
}

int CCtlPageControl::GetUserInfo(int login, void* buffer) {
    return m_engine.GetUserInfo(login, buffer) == 1 ? 1 : -1;
}

int CCtlPageControl::OperateUserInfo(int login, int operation, void* record, void* second) {
    return m_engine.OperateUserInfo(login, operation, record, second);
}

int CCtlPageControl::GetDeviceInfo(int login, SDK_DEVICEINFO* info) {
    return m_engine.GetDeviceInfoCopy(login, info) == 1 ? 1 : -1;
}
