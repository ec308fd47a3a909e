#pragma once

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

#include <map>
#include <vector>

namespace ORLEX {

// One result row: column name to value text, in byte order of the names.
// A column whose value was SQL NULL is absent. Not thread safe.
class BEDROCK_API CSqlQueryResult {
public:
    CSqlQueryResult() = default;

    // Sets the value of a column, replacing an earlier one.
    void AddNameValue(CData name, CData value);

    // The value, or the empty text for an absent column. The const char*
    // forms throw Poco::NullPointerException for a null name.
    CData GetValue(const CData& name) const;
    CData GetValue(const char* name) const;
    // CData::convertInt of the value (absent column: 0).
    int GetIntValue(const CData& name) const;
    int GetIntValue(const char* name) const;
    // CData::convertDouble of the value (absent column: 0).
    double GetDoublueValue(const CData& name) const;
    double GetDoublueValue(const char* name) const;

    // Number of columns held.
    int GetColumCount() const { return static_cast<int>(m_values.size()); }
    // Appends the column names in map order; returns how many it appended.
    int GetColumn(std::vector<CData>& out) const;

private:
    std::map<CData, CData> m_values;
};

}  // namespace ORLEX
