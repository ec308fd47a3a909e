#include "bedrock/CJsonRPCRequest.h"

#include <mutex>

#include "bedrock/CJsonNode.h"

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

// The params object is read the way any JSON object node is.
bool CJsonRPCRequest::getParamString(const char* name, CData& out) const {
    return CJsonNode(&params()).getParamString(name, out);
}

bool CJsonRPCRequest::getParamInt(const char* name, int& out) const {
    return CJsonNode(&params()).getParamInt(name, out);
}

bool CJsonRPCRequest::getParamUInt(const char* name, unsigned& out) const {
    return CJsonNode(&params()).getParamUInt(name, out);
}

bool CJsonRPCRequest::getParamDouble(const char* name, double& out) const {
    return CJsonNode(&params()).getParamDouble(name, out);
}

int CJsonRPCRequest::getParamValue(const char* name, int def) const {
    return CJsonNode(&params()).getParamValue(name, def);
}

unsigned CJsonRPCRequest::getParamValue(const char* name, unsigned def) const {
    return CJsonNode(&params()).getParamValue(name, def);
}

double CJsonRPCRequest::getParamValue(const char* name, double def) const {
    return CJsonNode(&params()).getParamValue(name, def);
}

}  // namespace ORLEX
