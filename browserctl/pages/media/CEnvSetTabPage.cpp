#include "browserctl/pages/media/CEnvSetTabPage.h"

CEnvSetTabPage::CEnvSetTabPage(const pages::PageDescription& description)
    : CDescribedCfgPage(description) {}

void CEnvSetTabPage::SetRecord(media::EnvSensorSet* set) {
    m_set = set;
    m_bindings.clear();
    auto* bytes = reinterpret_cast<uint8_t*>(set);
    m_deviceCopy = bytes;
    m_editCopy = bytes;
    m_recordSize = set != nullptr ? media::kSensorSetBytes : 0;
}

void CEnvSetTabPage::InitPage() {
    CDescribedCfgPage::InitPage();  // texts and lists; its own record copies are not used
    SetRecord(m_set);
}

int CEnvSetTabPage::BindFields() {
    return m_set != nullptr ? CDescribedCfgPage::BindFields() : 1;
}
