#pragma once

// Typed accessors over the members of one JSON object of a RapidJSON
// document. The node does not own the value: the document must outlive it.
// Getters return false (and leave the output alone) for absent or mistyped
// members; a node over a value that is no object has no members.

#include <rapidjson/document.h>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

namespace ORLEX {

class BEDROCK_API CJsonNode {
public:
    // Borrows value (may be null: no members).
    explicit CJsonNode(const rapidjson::Value* value);
    CJsonNode(const CJsonNode& o) = default;
    CJsonNode& operator=(const CJsonNode& o) = default;
    virtual ~CJsonNode() = default;

    // A string member.
    bool getParamString(const char* name, CData& out) const;
    // A number that fits a signed 32-bit integer.
    bool getParamInt(const char* name, int& out) const;
    // A number that fits an unsigned 32-bit integer.
    bool getParamUInt(const char* name, unsigned& out) const;
    // Any number (integers converted).
    bool getParamDouble(const char* name, double& out) const;
    // The matching getter's value, or def.
    int getParamValue(const char* name, int def) const;
    unsigned getParamValue(const char* name, unsigned def) const;
    double getParamValue(const char* name, double def) const;

private:
    const rapidjson::Value* member(const char* name) const;

    const rapidjson::Value* m_value;
};

}  // namespace ORLEX
