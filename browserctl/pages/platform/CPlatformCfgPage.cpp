#include "browserctl/pages/platform/CPlatformCfgPage.h"

#include <cstring>

#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/frame/CDlgConfig.h"

using namespace pages;

CPlatformCfgPage::CPlatformCfgPage(const PageDescription& description, SavePath path, int closeCode)
    : CDescribedCfgPage(description, false), m_path(path), m_closeCode(closeCode) {}

int CPlatformCfgPage::LoadConfig() {
    m_loaded = CDescribedCfgPage::LoadConfig() == 1;
    UpdateSaveButton();
    return m_loaded ? 1 : 0;
}

void CPlatformCfgPage::UpdateSaveButton() {
    if (GetSafeHwnd() && m_description.saveButton != 0) {
        EnableControl(m_description.saveButton, m_loaded ? TRUE : FALSE);
    }
}

uint8_t CPlatformCfgPage::DeviceInfoByte(int n) const {
    const CDlgConfig* owner = GetOwner();
    if (!owner || n < 0 || n >= CDlgConfig::kDeviceInfoBytes) {
        return 0;
    }
    return owner->GetDeviceInfo()[n];
}

int CPlatformCfgPage::WriteFreshRecord() {
    if (!m_control || !m_editCopy || m_recordSize <= 0) {
        return 0;
    }
    std::vector<uint8_t> fresh(static_cast<size_t>(m_recordSize), 0);
    int returned = 0;
    if (m_control->GetDevConfig(m_login, m_command, m_channel, fresh.data(), m_recordSize,
                                &returned, m_queryBlock, m_querySize, kReadWaitMs) != 1) {
        return 0;
    }
    auto take = [&](int offset, int size) {
        if (offset >= 0 && size > 0 && offset + size <= m_recordSize) {
            std::memcpy(fresh.data() + offset, m_editCopy + offset, static_cast<size_t>(size));
        }
    };
    for (const Binding& b : m_description.bindings) {
        if (b.field.record == 0) {
            take(b.field.offset, b.field.size);
        }
    }
    for (const Range& r : m_ownedRanges) {
        take(r.offset, r.size);
    }
    if (m_control->SetDevConfig(m_login, m_command, m_channel, fresh.data(), m_recordSize) != 1) {
        return 0;
    }
    std::memcpy(m_editCopy, fresh.data(), fresh.size());
    if (m_deviceCopy) {
        std::memcpy(m_deviceCopy, fresh.data(), fresh.size());
    }
    return 1;
}

int CPlatformCfgPage::Save() {
    if (!m_loaded) {
        return 0;  // nothing read: nothing to write over
    }
    if (m_path == SavePath::RebootPrompt || m_path == SavePath::PromptAndBox) {
        if (MessageBox(LangText("NeedRebootSet"), LangText("strTishi"),
                       MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            return 0;
        }
    }
    ReadControls();
    if (!Validate()) {
        return 0;
    }
    BeforeWrite();
    const int result = WriteFreshRecord();
    if (m_path == SavePath::Quiet) {
        if (CWnd* parent = GetParent()) {
            parent->SendMessage(WM_CFG_PROGRESS, 3, result == 1 ? 1 : -1);
        }
        return result;
    }
    if (m_path != SavePath::RebootPrompt || result != 1) {
        if (result == 1) {
            MessageBox(LangText("SaveSucess"), LangText("Save"), MB_OK);
        } else {
            MessageBox(LangText("SaveFail"), LangText("Save"), MB_OK | MB_ICONERROR);
        }
    }
    if (result == 1 && m_closeCode != 0 && m_control) {
        m_control->FireCloseIE(m_closeCode);
    }
    return result;
}
