#pragma once

// A Poco dynamic value with the conversions host programs ask of it.

#include <string>

#include <Poco/Dynamic/Var.h>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

namespace ORLEX {

class BEDROCK_API CElementValue {
public:
    CElementValue() = default;
    explicit CElementValue(const Poco::Dynamic::Var& value);

    // Poco's conversion rules; an empty value throws
    // Poco::InvalidAccessException("Can not convert empty value."), a text
    // that does not convert throws Poco's syntax or range exception.
    int ConvertToInt() const;
    double ConvertToFloat() const;
    // "" for an empty value, Poco's text conversion otherwise.
    CData ConvertToString() const;
    std::string ConvertToStdString() const;

private:
    Poco::Dynamic::Var m_value;
};

}  // namespace ORLEX
