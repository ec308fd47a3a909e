#pragma once

// The pages' control bound to the device engine: the configuration wrappers
// of CCtl (the fixed pages' direct adapter reads go through CCtl::GetDevConfig,
// which hands them to the engine's adapter object unchanged), the engine's
// language table, CLangIni for keys and dialogs, and the page-closing event
// of the control that owns the engine. UI thread only; borrows the engine.

#include <functional>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"

class CCtl;

class KQ410_API CCtlPageControl : public IPageControl {
public:
    // fireCloseIE: CKQ410Ctrl::FireCloseIE of the owning control (may be
    // empty: nothing happens). pause: the progress pauses (::Sleep when empty).
    CCtlPageControl(CCtl& engine, std::function<void(int)> fireCloseIE,
                    std::function<void(int)> pause = {});

    CCtl& Engine() { return m_engine; }

    int GetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                     int* returned, void* query, int querySize, int waitMs) override;
    int SetDevConfig(int login, uint32_t command, int channel, const void* buffer,
                     int size) override;
    int QueryDevAbility(int login, int type, void* buffer, int size, int* returned) override;
    int QueryRecordState(int login, void* buffer, int size, int* returned) override;
    int SetRecordState(int login, const void* buffer, int size) override;
    int QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned) override;
    int SetAlarmOutState(int login, const void* buffer, int size) override;
    int RebootDevice(int login) override;
    int QueryDevState(int login, int type, void* buffer, int size, int* returned) override;
    int AdapterGetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                            int* returned, int waitMs) override;
    int GetSDKVersion(int* version) override;
    int GetPlayerVersion(int* version) override;
    int GetLoginUserName(int login, std::string& name) override;
    CString GetLangTextById(int id) override;
    CString GetLangString(const char* key) override;
    void TranslateDialog(CWnd& dialog) override;
    void FireCloseIE(int code) override;
    void Pause(int ms) override;
    int AdapterSetChannelColor(int login, int channel, int brightness, int hue, int contrast,
                               int saturation, int gainEnable, int gain) override;
    int AdapterGetEncodeInfo(int login, void* buffer, int size, int* count, int waitMs) override;
    void FireEventNotify(int a, int b, int c, const CString& text) override;
    // The owning control's OnEventNotify (empty: nothing happens).
    void SetEventNotify(std::function<void(int, int, int, const CString&)> fire) {
        m_fireEventNotify = std::move(fire);
    }
    int RestoreDefaults(int login, int mask) override;
    int ExportConfigFile(int login, int area, const char* path) override;
    int ImportConfigFile(int login, const char* path) override;
    int DeviceTime(int operation, int login, SDK_TIME* time) override;
    int QueryDiskState(int login, void* buffer128) override;
    int ControlDisk(int login, int operation, const void* record, int size) override;
    int FindPanePlayHandle(int login, int channel) override;
    int StartPreview(HWND window, int login, int channel, int* play) override;
    int StopPreview(int play) override;
    int CapturePictureByHandle(int play, const char* file) override;
    int PTZControl(int login, int channel, int command, int parameter) override;
    int PTZControlAdv(int login, int channel, int command, int value1, int value2, int value3,
                      int stop) override;
    int AdapterQueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                        const void* range, int rangeSize, int waitMs) override;
    int EngineLanguage() override;
    int LastErrorText(CString& text) override;
    int StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user) override;
    int StopUpgrade(int login) override;
    int GetUserInfo(int login, void* buffer) override;
    int OperateUserInfo(int login, int operation, void* record, void* second) override;
    int GetDeviceInfo(int login, SDK_DEVICEINFO* info) override;

private:
    CCtl& m_engine;
    std::function<void(int)> m_fireCloseIE;
    std::function<void(int)> m_pause;
    std::function<void(int, int, int, const CString&)> m_fireEventNotify;
};
