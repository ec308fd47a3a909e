#include "bedrock/CClassInstanceStat.h"

#include <map>
#include <mutex>
#include <ostream>

#include "bedrock/CData.h"
#include "bedrock/Singleton.h"

namespace ORLEX {

class CClassInstanceStatImp {
public:
    std::map<CData, int> counts;
    std::mutex mutex;
};

CClassInstanceStat* CClassInstanceStat::instance() {
    return Singleton<CClassInstanceStat>::instance();
}

void CClassInstanceStat::closeSingleton() {
    Singleton<CClassInstanceStat>::close();
}

CClassInstanceStat::CClassInstanceStat() : m_imp(std::make_shared<CClassInstanceStatImp>()) {}

CClassInstanceStat::~CClassInstanceStat() = default;

void CClassInstanceStat::classConstruct(const char* className) {
    CData name(className);
    std::lock_guard<std::mutex> lock(m_imp->mutex);
    ++m_imp->counts[name];
}

void CClassInstanceStat::classDestruct(const char* className) {
    CData name(className);
    std::lock_guard<std::mutex> lock(m_imp->mutex);
    auto it = m_imp->counts.find(name);
    if (it != m_imp->counts.end()) {
        --it->second;
    }
}

void CClassInstanceStat::toStream(std::ostream& out) {
    std::lock_guard<std::mutex> lock(m_imp->mutex);
    out << " Classes information: \n";
    for (const auto& entry : m_imp->counts) {
        out << " class " << entry.first << " " << entry.second << "\n";
    }
}

}  // namespace ORLEX
