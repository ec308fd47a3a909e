#include "bedrock/CJsonNode.h"

namespace ORLEX {

CJsonNode::CJsonNode(const rapidjson::Value* value) : m_value(value) {}

const rapidjson::Value* CJsonNode::member(const char* name) const {
    if (m_value == nullptr || !m_value->IsObject() || name == nullptr) {
        return nullptr;
    }
    auto it = m_value->FindMember(name);
    return it != m_value->MemberEnd() ? &it->value : nullptr;
}

bool CJsonNode::getParamString(const char* name, CData& out) const {
    const rapidjson::Value* v = member(name);
    if (v == nullptr || !v->IsString()) {
        return false;
    }
    out = CData(v->GetString(), static_cast<int>(v->GetStringLength()));
    return true;
}

bool CJsonNode::getParamInt(const char* name, int& out) const {
    const rapidjson::Value* v = member(name);
    if (v == nullptr || !v->IsInt()) {
        return false;
    }
    out = v->GetInt();
    return true;
}

bool CJsonNode::getParamUInt(const char* name, unsigned& out) const {
    const rapidjson::Value* v = member(name);
    if (v == nullptr || !v->IsUint()) {
        return false;
    }
    out = v->GetUint();
    return true;
}

bool CJsonNode::getParamDouble(const char* name, double& out) const {
    const rapidjson::Value* v = member(name);
    if (v == nullptr || !v->IsNumber()) {
        return false;
    }
    out = v->GetDouble();
    return true;
}

int CJsonNode::getParamValue(const char* name, int def) const {
    int v = def;
    return getParamInt(name, v) ? v : def;
}

unsigned CJsonNode::getParamValue(const char* name, unsigned def) const {
    unsigned v = def;
    return getParamUInt(name, v) ? v : def;
}

double CJsonNode::getParamValue(const char* name, double def) const {
    double v = def;
    return getParamDouble(name, v) ? v : def;
}

}  // namespace ORLEX
