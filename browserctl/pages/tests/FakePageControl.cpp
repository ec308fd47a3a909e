#include "browserctl/pages/tests/FakePageControl.h"

#include <algorithm>
#include <cstring>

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
    std::vector<uint8_t> bytes(p, p + (size > 0 ? size : 0));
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
    calls.push_back(DeviceCall{"set-record-state", 0, -1, size,
                               std::vector<uint8_t>(bytes, bytes + std::max(size, 0))});
    if (!recordStateAnswers || !buffer || size < 0) {
        return -1;
    }
    recordModes.assign(bytes, bytes + size);
    return 1;
}

}  // namespace pagestest
