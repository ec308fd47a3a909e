#include "bedrock/CSqlQueryResult.h"

#include <Poco/Exception.h>

namespace ORLEX {

void CSqlQueryResult::AddNameValue(CData name, CData value) {
    m_values[name] = value;
}

CData CSqlQueryResult::GetValue(const CData& name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? CData("") : it->second;
}

CData CSqlQueryResult::GetValue(const char* name) const {
    if (name == nullptr) {
        throw Poco::NullPointerException("CSqlQueryResult::GetValue");
    }
    return GetValue(CData(name));
}

int CSqlQueryResult::GetIntValue(const CData& name) const {
    return GetValue(name).convertInt();
}

int CSqlQueryResult::GetIntValue(const char* name) const {
    if (name == nullptr) {
        throw Poco::NullPointerException("CSqlQueryResult::GetIntValue");
    }
    return GetIntValue(CData(name));
}

double CSqlQueryResult::GetDoublueValue(const CData& name) const {
    return GetValue(name).convertDouble();
}

double CSqlQueryResult::GetDoublueValue(const char* name) const {
    if (name == nullptr) {
        throw Poco::NullPointerException("CSqlQueryResult::GetDoubleValue");
    }
    return GetDoublueValue(CData(name));
}

int CSqlQueryResult::GetColumn(std::vector<CData>& out) const {
    for (const auto& kv : m_values) {
        out.push_back(kv.first);
    }
    return static_cast<int>(m_values.size());
}

}  // namespace ORLEX
