#include "browserctl/pages/tests/FakePageControl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "browserctl/pages/engine/AdapterRecordSizes.h"
#include "platform/mfc/Mfc.h"

namespace pagestest {

void FakePageControl::SetRecord(uint32_t command, int channel, std::vector<uint8_t> bytes) {
    m_records[{command, channel}] = std::move(bytes);
}

void FakePageControl::SetAbility(int type, std::vector<uint8_t> bytes) {
    m_abilities[{static_cast<uint32_t>(type), 0}] = std::move(bytes);
}

void FakePageControl::SetState(int type, std::vector<uint8_t> bytes) {
    m_states[{static_cast<uint32_t>(type), 0}] = std::move(bytes);
}

const std::vector<uint8_t>* FakePageControl::Record(uint32_t command, int channel) const {
    auto it = m_records.find({command, channel});
    return it == m_records.end() ? nullptr : &it->second;
}

void FakePageControl::ClearFaults() {
    m_failReads.clear();
    m_failWrites.clear();
    m_failAbilities.clear();
}

std::vector<DeviceCall> FakePageControl::CallsOf(const std::string& what) const {
    std::vector<DeviceCall> out;
    for (const DeviceCall& c : calls) {
        if (c.what == what) {
            out.push_back(c);
        }
    }
    return out;
}

int FakePageControl::Read(const std::string& what,
                          const std::map<std::pair<uint32_t, int>, std::vector<uint8_t>>& store,
                          uint32_t id, int channel, void* buffer, int size, int* returned,
                          bool fail) {
    calls.push_back(DeviceCall{what, id, channel, size, {}});
    if (returned) {
        *returned = 0;
    }
    auto it = store.find({id, channel});
    if (fail || it == store.end() || !buffer || size < 0) {
        return -1;
    }
    size_t n = std::min(it->second.size(), static_cast<size_t>(size));
    if (n > 0) {
        std::memcpy(buffer, it->second.data(), n);
    }
    if (returned) {
        *returned = static_cast<int>(n);
    }
    return 1;
}

int FakePageControl::GetDevConfig(int, uint32_t command, int channel, void* buffer, int size,
                                  int* returned, void*, int, int) {
    return Read("get", m_records, command, channel, buffer, size, returned,
                m_failReads.count(command) != 0);
}

int FakePageControl::AdapterGetDevConfig(int, uint32_t command, int channel, void* buffer, int size,
                                         int* returned, int) {
    return Read("adapter-get", m_records, command, channel, buffer, size, returned,
                m_failReads.count(command) != 0);
}

int FakePageControl::SetDevConfig(int, uint32_t command, int channel, const void* buffer,
                                  int size) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    // As the adapter when asked: a record of a fixed size leaves with that size, a longer
    // buffer's tail stays.
    const int known = adapterSizes ? pages::AdapterConfigSize(command) : 0;
    const int sent = known > 0 && size > known ? known : size;
    std::vector<uint8_t> bytes(p, p + (sent > 0 ? sent : 0));
    calls.push_back(DeviceCall{"set", command, channel, size, bytes});
    if (m_failWrites.count(command) != 0 || !buffer) {
        return -1;
    }
    m_records[{command, channel}] = bytes;
    return 1;
}

int FakePageControl::QueryDevAbility(int, int type, void* buffer, int size, int* returned) {
    return Read("ability", m_abilities, static_cast<uint32_t>(type), 0, buffer, size, returned,
                m_failAbilities.count(type) != 0);
}

int FakePageControl::QueryDevState(int, int type, void* buffer, int size, int* returned) {
    return Read("state", m_states, static_cast<uint32_t>(type), 0, buffer, size, returned,
                m_failAbilities.count(type) != 0);
}

int FakePageControl::GetSDKVersion(int* version) {
    *version = sdkVersion;
    return versionsAnswer ? 1 : -1;
}

int FakePageControl::GetPlayerVersion(int* version) {
    *version = playerVersion;
    return versionsAnswer ? 1 : -1;
}

int FakePageControl::GetLoginUserName(int, std::string& name) {
    name = userName;
    return 1;
}

CString FakePageControl::GetLangTextById(int id) {
    auto it = texts.find(id);
    if (it != texts.end()) {
        return CString(it->second);
    }
    CString t;
    t.Format("T%d", id);
    return t;
}

CString FakePageControl::GetLangString(const char* key) {
    auto it = keys.find(key ? key : "");
    return it != keys.end() ? CString(it->second) : CString(key);
}

void FakePageControl::TranslateDialog(CWnd& dialog) {
    CString caption;
    dialog.GetWindowText(caption);
    if (!caption.IsEmpty()) {
        dialog.SetWindowText(GetLangString(caption));
    }
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->GetClassName() == "Edit") {
            continue;
        }
        CString text;
        child->GetWindowText(text);
        if (!text.IsEmpty()) {
            child->SetWindowText(GetLangString(text));
        }
    }
}

int FakePageControl::AdapterSetChannelColor(int, int channel, int brightness, int hue, int contrast,
                                            int saturation, int gainEnable, int gain) {
    std::vector<uint8_t> args;
    for (int v : {channel, brightness, hue, contrast, saturation, gainEnable, gain}) {
        args.push_back(static_cast<uint8_t>(v));
    }
    calls.push_back(DeviceCall{"colour", 0, channel, 0, args});
    return failColour ? -1 : 1;
}

int FakePageControl::AdapterGetEncodeInfo(int, void* buffer, int size, int* count, int) {
    calls.push_back(DeviceCall{"encode-info", 0, 0, size, {}});
    if (failEncodeInfo || !buffer || size < 0) {
        return -1;
    }
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::memcpy(buffer, encodeNames.data(),
                std::min(encodeNames.size(), static_cast<size_t>(size)));
    if (count) {
        *count = encodeCount;
    }
    return 1;
}

int FakePageControl::RestoreDefaults(int, int mask) {
    calls.push_back(DeviceCall{"restore", static_cast<uint32_t>(mask), 0, 0, {}});
    return failRestores.count(mask) ? -1 : 1;
}

int FakePageControl::ExportConfigFile(int, int area, const char* path) {
    const std::string p = path ? path : "";
    calls.push_back(DeviceCall{"export", static_cast<uint32_t>(area), 0, 0, {p.begin(), p.end()}});
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) {
        return -1;
    }
    const bool written =
        std::fwrite(exportContents.data(), 1, exportContents.size(), f) == exportContents.size();
    return std::fclose(f) == 0 && written ? 1 : -1;
}

int FakePageControl::ImportConfigFile(int, const char* path) {
    const std::string p = path ? path : "";
    calls.push_back(DeviceCall{"import", 0, 0, 0, {p.begin(), p.end()}});
    return refuseImport ? -1 : 1;
}

int FakePageControl::DeviceTime(int operation, int, SDK_TIME* time) {
    calls.push_back(DeviceCall{operation == 2 ? "time-set" : "time-get", 0, 0, 0, {}});
    if (failTime || !time || (operation != 1 && operation != 2)) {
        return -1;
    }
    if (operation == 1) {
        *time = clock;
    } else {
        clock = *time;
    }
    return 1;
}

void FakePageControl::FireEventNotify(int a, int b, int c, const CString& text) {
    notifies.push_back(std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                       text.str());
}

int FakePageControl::QueryDiskState(int, void* buffer128) {
    calls.push_back(DeviceCall{"disk-state", 0, 0, 128, {}});
    if (failDiskState || !buffer128) {
        return -1;
    }
    std::memcpy(buffer128, workModes.data(), 128);
    return 1;
}

int FakePageControl::ControlDisk(int, int operation, const void* record, int size) {
    const auto* p = static_cast<const uint8_t*>(record);
    calls.push_back(DeviceCall{"disk-control", static_cast<uint32_t>(operation), 0, size,
                               p ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>()});
    return failDiskControl ? -1 : 1;
}

int FakePageControl::QueryRecordState(int, void* buffer, int size, int* returned) {
    calls.push_back(DeviceCall{"record-state", 0, -1, size, {}});
    if (!recordStateAnswers || !buffer || size < 0) {
        return -1;
    }
    size_t n = std::min(recordModes.size(), static_cast<size_t>(size));
    if (n > 0) {
        std::memcpy(buffer, recordModes.data(), n);
    }
    if (returned) {
        *returned = static_cast<int>(n);
    }
    return 1;
}

int FakePageControl::SetRecordState(int, const void* buffer, int size) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    calls.push_back(DeviceCall{
        "set-record-state", 0, -1, size,
        bytes ? std::vector<uint8_t>(bytes, bytes + std::max(size, 0)) : std::vector<uint8_t>()});
    if (!recordStateAnswers || !buffer || size < 0) {
        return -1;
    }
    recordModes.assign(bytes, bytes + size);
    return 1;
}

}  // namespace pagestest

namespace pagestest {

int FakePageControl::FindPanePlayHandle(int /*login*/, int /*channel*/) {
    return panePlay;
}

int FakePageControl::StartPreview(HWND /*window*/, int /*login*/, int channel, int* play) {
    previews.push_back("start " + std::to_string(channel));
    if (failPreview) {
        return -1;
    }
    *play = 77;
    return 1;
}

int FakePageControl::StopPreview(int play) {
    previews.push_back("stop " + std::to_string(play));
    return 1;
}

int FakePageControl::PTZControl(int login, int channel, int command, int parameter) {
    ptz.push_back(std::to_string(login) + "," + std::to_string(channel) + "," +
                  std::to_string(command) + "," + std::to_string(parameter));
    return failPtz ? -1 : 1;
}

int FakePageControl::CapturePictureByHandle(int /*play*/, const char* file) {
    capturedFiles.emplace_back(file);
    if (picture.empty() || capturesFailing > 0) {
        --capturesFailing;
        return -1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(picture.data()),
              static_cast<std::streamsize>(picture.size()));
    return out ? 1 : -1;
}

}  // namespace pagestest
