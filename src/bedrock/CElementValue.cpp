#include "bedrock/CElementValue.h"

namespace ORLEX {

CElementValue::CElementValue(const Poco::Dynamic::Var& value) : m_value(value) {}

int CElementValue::ConvertToInt() const {
    return m_value.convert<int>();
}

double CElementValue::ConvertToFloat() const {
    return m_value.convert<double>();
}

CData CElementValue::ConvertToString() const {
    return CData(ConvertToStdString());
}

std::string CElementValue::ConvertToStdString() const {
    return m_value.isEmpty() ? std::string() : m_value.convert<std::string>();
}

}  // namespace ORLEX
