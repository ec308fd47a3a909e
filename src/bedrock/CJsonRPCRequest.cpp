#include "bedrock/CJsonRPCRequest.h"

#include <mutex>

namespace ORLEX {

namespace {

std::mutex g_counterMutex;
uint32_t g_counter = 0;

uint32_t nextRequestId() {
    std::lock_guard<std::mutex> lock(g_counterMutex);
    return ++g_counter;
}

}  // namespace

CJsonRPCRequest::CJsonRPCRequest() : m_id(0) {}

CJsonRPCRequest::~CJsonRPCRequest() = default;

CJsonRPCRequest* CJsonRPCRequest::createRequest(const char* method) {
    auto* request = new CJsonRPCRequest;
    request->m_method = method != nullptr ? method : "";
    request->m_id = nextRequestId();
    return request;
}

int CJsonRPCRequest::parse(const char* text) {
    if (CJsonRPCMessage::parse(text) != 0) {
        return -1;
    }
    const rapidjson::Value& method = member("method");
    if (method.IsString()) {
        m_method = CData(method.GetString(), static_cast<int>(method.GetStringLength()));
    }
    const rapidjson::Value& id = member("id");
    if (id.IsInt()) {
        m_id = static_cast<uint32_t>(id.GetInt());
    }
    return 0;
}

CJsonWriter& CJsonRPCRequest::beginWrite() {
    discardText();  // a request text is written once, from its start
    CJsonWriter& w = getWriter();
    w.StartObject();
    w.Key("jsonrpc");
    w.String("2.0");
    w.Key("method");
    w.String(m_method);
    w.Key("id");
    w.Int(static_cast<int>(m_id));
    w.Key("params");
    return w;
}

bool CJsonRPCRequest::isAsnych() {
    return false;
}

CIJsonRPCAsynchContext* CJsonRPCRequest::startAsynch() {
    return nullptr;
}

const rapidjson::Value& CJsonRPCRequest::params() const {
    return member("params");
}

const rapidjson::Value* CJsonRPCRequest::param(const char* name) const {
    const rapidjson::Value& p = params();
    if (name == nullptr || !p.IsObject()) {
        return nullptr;
    }
    auto it = p.FindMember(name);
    return it == p.MemberEnd() ? nullptr : &it->value;
}

bool CJsonRPCRequest::getParamString(const char* name, CData& out) const {
    const rapidjson::Value* v = param(name);
    if (v == nullptr || !v->IsString()) {
        return false;
    }
    out = CData(v->GetString(), static_cast<int>(v->GetStringLength()));
    return true;
}

bool CJsonRPCRequest::getParamInt(const char* name, int& out) const {
    const rapidjson::Value* v = param(name);
    if (v == nullptr || !v->IsInt()) {
        return false;
    }
    out = v->GetInt();
    return true;
}

bool CJsonRPCRequest::getParamUInt(const char* name, unsigned& out) const {
    const rapidjson::Value* v = param(name);
    if (v == nullptr || !v->IsUint()) {
        return false;
    }
    out = v->GetUint();
    return true;
}

bool CJsonRPCRequest::getParamDouble(const char* name, double& out) const {
    const rapidjson::Value* v = param(name);
    if (v == nullptr || !v->IsNumber()) {
        return false;
    }
    out = v->GetDouble();
    return true;
}

int CJsonRPCRequest::getParamValue(const char* name, int def) const {
    getParamInt(name, def);
    return def;
}

unsigned CJsonRPCRequest::getParamValue(const char* name, unsigned def) const {
    getParamUInt(name, def);
    return def;
}

double CJsonRPCRequest::getParamValue(const char* name, double def) const {
    getParamDouble(name, def);
    return def;
}

}  // namespace ORLEX
