#include "prodtest/CSecretsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "bedrock/AtomicFile.h"
#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"

namespace QCHELPER {

CSecretsStore* CSecretsStore::Instance() {
    return ORLEX::Singleton<CSecretsStore>::instance();
}

const std::vector<SecretKey>& CSecretsStore::Keys() {
    static const std::vector<SecretKey> keys = {
        {"public", "Password"},
        {"configuration", "verifyPwd"},
        {"configuration", "neutralPwd"},
        {"autoCheck", "checkerPwd"},  // the settings password's stored form
    };
    return keys;
}

void CSecretsStore::Load(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_path = path;
    m_file = win32::CIniFile();
    if (!path.empty() && ::access(path.c_str(), F_OK) == 0 && !m_file.Load(path)) {
        ORLEX_LOG_ERROR("cannot read the secrets file " << path);
    }
}

std::string CSecretsStore::Path() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_path;
}

std::string CSecretsStore::Get(const std::string& section, const std::string& key,
                               const std::string& def) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto value = m_file.Get(section, key);
    return value ? *value : def;
}

void CSecretsStore::Set(const std::string& section, const std::string& key,
                        const std::string& value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_file.Set(section, key, value);
}

bool CSecretsStore::Save() const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_path.empty() ||
        !ORLEX::writeFileAtomically(m_path, m_file.Text(), ORLEX::FileAccess::Private)) {
        ORLEX_LOG_ERROR("cannot write the secrets file " << m_path);
        return false;
    }
    return true;
}

int CSecretsStore::MigrateFrom(const std::string& iniPath) {
    win32::CIniFile ini;
    if (iniPath.empty() || !ini.Load(iniPath)) {
        return 0;
    }
    std::vector<SecretKey> moved;
    for (const SecretKey& k : Keys()) {
        if (auto value = ini.Get(k.section, k.key)) {
            Set(k.section, k.key, *value);
            moved.push_back(k);
        }
    }
    if (moved.empty()) {
        return 0;
    }
    // The secrets are safe on disk before the ini gives them up.
    if (!Save()) {
        return -1;
    }
    for (const SecretKey& k : moved) {
        while (ini.RemoveKey(k.section, k.key)) {
        }
        ORLEX_LOG_INFO("moved [" << k.section << "] " << k.key << " from " << iniPath
                                 << " to the secrets file " << Path());
    }
    if (!ini.Save(iniPath)) {
        ORLEX_LOG_ERROR("cannot remove the moved secrets from " << iniPath);
    }
    return static_cast<int>(moved.size());
}

}  // namespace QCHELPER
