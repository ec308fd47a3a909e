#pragma once

// A page control over an in-memory device for the engine's unit tests: records
// per (command, channel), abilities and states by type, faults by command or
// type, and a journal of every device call with the bytes written. Texts by
// id are "T<id>" unless set; keys answer themselves unless set.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "browserctl/pages/engine/IPageControl.h"

namespace pagestest {

struct DeviceCall {
    std::string what;  // "get", "adapter-get", "set", "ability", "state"
    uint32_t id = 0;   // command or type
    int channel = 0;
    int size = 0;
    std::vector<uint8_t> bytes;  // what a write sent
};

class FakePageControl : public IPageControl {
public:
    // ---- The device ----
    void SetRecord(uint32_t command, int channel, std::vector<uint8_t> bytes);
    void SetAbility(int type, std::vector<uint8_t> bytes);
    void SetState(int type, std::vector<uint8_t> bytes);
    const std::vector<uint8_t>* Record(uint32_t command, int channel) const;
    void FailRead(uint32_t command) { m_failReads.insert(command); }
    void FailWrite(uint32_t command) { m_failWrites.insert(command); }
    void FailAbility(int type) { m_failAbilities.insert(type); }
    void ClearFaults();
    std::vector<DeviceCall> calls;
    std::vector<int> closedWith;  // FireCloseIE codes
    int pauses = 0;
    int sdkVersion = 0x02010C23;
    int playerVersion = 0x01020304;
    bool versionsAnswer = true;
    std::string userName = "admin";
    std::map<int, std::string> texts;         // id -> text
    std::map<std::string, std::string> keys;  // key -> text
    bool adapterSizes = false;  // writes leave at the adapter's record size (its scratch copy)

    // The calls of one kind, in order.
    std::vector<DeviceCall> CallsOf(const std::string& what) const;

    // ---- IPageControl ----
    int GetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                     int* returned, void* query, int querySize, int waitMs) override;
    int SetDevConfig(int login, uint32_t command, int channel, const void* buffer,
                     int size) override;
    int QueryDevAbility(int login, int type, void* buffer, int size, int* returned) override;
    int QueryDevState(int login, int type, void* buffer, int size, int* returned) override;
    int AdapterGetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                            int* returned, int waitMs) override;
    int GetSDKVersion(int* version) override;
    int GetPlayerVersion(int* version) override;
    int GetLoginUserName(int login, std::string& name) override;
    CString GetLangTextById(int id) override;
    CString GetLangString(const char* key) override;
    void TranslateDialog(CWnd& dialog) override;
    void FireCloseIE(int code) override { closedWith.push_back(code); }
    int RebootDevice(int login) override {  // journalled with the login as its channel
        calls.push_back(DeviceCall{"reboot", 0, login, 0, {}});
        return 1;
    }
    void Pause(int) override { ++pauses; }
    // Journalled as "colour" calls (bytes: the eight arguments after the login, low bytes).
    int AdapterSetChannelColor(int login, int channel, int brightness, int hue, int contrast,
                               int saturation, int gainEnable, int gain) override;
    int AdapterGetEncodeInfo(int login, void* buffer, int size, int* count, int waitMs) override;
    void FireEventNotify(int a, int b, int c, const CString& text) override;

    // The encoding page's extras.
    bool failColour = false;
    bool failEncodeInfo = false;
    std::vector<uint8_t> encodeNames;  // 32 bytes per channel
    int encodeCount = 0;
    std::vector<std::string> notifies;  // "a,b,c,text"

    // Pictures: a pane playing (login, channel) when panePlay > 0, else a
    // preview (play 77) unless failPreview; each capture writes picture to
    // the file (nothing, and -1, while it is empty or capturesFailing > 0).
    int panePlay = -1;
    bool failPreview = false;
    std::vector<uint8_t> picture;
    int capturesFailing = 0;
    std::vector<std::string> capturedFiles;
    std::vector<std::string> previews;  // "start <channel>", "stop <play>"
    int FindPanePlayHandle(int login, int channel) override;
    int StartPreview(HWND window, int login, int channel, int* play) override;
    int StopPreview(int play) override;
    int CapturePictureByHandle(int play, const char* file) override;
    // PTZ commands as "login,channel,command,parameter"; 1 unless failPtz.
    std::vector<std::string> ptz;
    bool failPtz = false;
    int PTZControl(int login, int channel, int command, int parameter) override;

    // Journalled as "restore" (id = mask), "export" (id = area) and "import",
    // the path as the call's bytes. Export writes exportContents into the file.
    int RestoreDefaults(int login, int mask) override;
    int ExportConfigFile(int login, int area, const char* path) override;
    int ImportConfigFile(int login, const char* path) override;
    // Journalled as "time-get" and "time-set"; reads clock, sets it.
    int DeviceTime(int operation, int login, SDK_TIME* time) override;
    SDK_TIME clock{2024, 5, 16, 10, 20, 30};
    // "disk-state" reads workModes (128 bytes); "disk-control" journals the record (id = operation).
    int QueryDiskState(int login, void* buffer128) override;
    int ControlDisk(int login, int operation, const void* record, int size) override;
    std::vector<uint8_t> workModes = std::vector<uint8_t>(128, 0);
    bool failDiskState = false;
    bool failDiskControl = false;
    bool failTime = false;
    std::set<int> failRestores;  // masks whose restore fails
    bool refuseImport = false;
    // An empty configuration file of the device's format.
    std::string exportContents = std::string("DCOI\1\0\0\0", 8) + std::string(8, '\0');

    // The record pages' record state ("record-state", "set-record-state" with
    // the bytes): one mode byte per channel; writes replace it.
    int QueryRecordState(int login, void* buffer, int size, int* returned) override;
    int SetRecordState(int login, const void* buffer, int size) override;
    std::vector<uint8_t> recordModes;
    bool recordStateAnswers = true;
    // Journalled as "reboot" (channel: the login).

private:
    int Read(const std::string& what,
             const std::map<std::pair<uint32_t, int>, std::vector<uint8_t>>& store, uint32_t id,
             int channel, void* buffer, int size, int* returned, bool fail);

    std::map<std::pair<uint32_t, int>, std::vector<uint8_t>> m_records;
    std::map<std::pair<uint32_t, int>, std::vector<uint8_t>> m_abilities;
    std::map<std::pair<uint32_t, int>, std::vector<uint8_t>> m_states;
    std::set<uint32_t> m_failReads;
    std::set<uint32_t> m_failWrites;
    std::set<int> m_failAbilities;
};

}  // namespace pagestest
