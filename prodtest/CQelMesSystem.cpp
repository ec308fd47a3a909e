#include "prodtest/CQelMesSystem.h"

#include <Poco/Exception.h>
#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>
#include <Poco/JSON/Parser.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <istream>
#include <sstream>

#include "bedrock/Logging.h"
#include "platform/mfc/Mfc.h"

namespace QCHELPER {

namespace {

struct MesTexts {
    std::string lastError;
    std::string lastReply;
};

MesTexts& Texts() {
    static MesTexts texts;
    return texts;
}

// The integer of the text's leading characters: white space, a sign, then
// decimal digits; 0 without digits (clamped to int).
long long LeadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
    }
    return negative ? -value : value;
}

// The JSON text of a parsed value (objects and arrays serialised, scalars
// as their text).
std::string JsonText(const Poco::Dynamic::Var& value) {
    if (value.type() == typeid(Poco::JSON::Object::Ptr)) {
        std::ostringstream out;
        value.extract<Poco::JSON::Object::Ptr>()->stringify(out);
        return out.str();
    }
    if (value.type() == typeid(Poco::JSON::Array::Ptr)) {
        std::ostringstream out;
        value.extract<Poco::JSON::Array::Ptr>()->stringify(out);
        return out.str();
    }
    return value.convert<std::string>();
}

// Parses body; false with errorText for a body that is not JSON.
bool ParseJson(const std::string& body, Poco::Dynamic::Var& value, std::string& errorText) {
    // Poco's parser refuses a bare scalar root such as null
    const size_t first = body.find_first_not_of(" \t\r\n");
    const size_t last = body.find_last_not_of(" \t\r\n");
    if (first != std::string::npos && body.compare(first, last - first + 1, "null") == 0) {
        value.clear();
        return true;
    }
    try {
        Poco::JSON::Parser parser;
        value = parser.parse(body);
        return true;
    } catch (const Poco::Exception& e) {
        errorText = "invalid JSON reply: " + e.displayText();
    } catch (const std::exception& e) {
        errorText = std::string("invalid JSON reply: ") + e.what();
    }
    return false;
}

}  // namespace

void SetMesLastErrorText(const std::string& text) {
    Texts().lastError = text;
}

void SetMesLastReplyText(const std::string& text) {
    Texts().lastReply = text;
}

std::string MesPercentEncode(const std::string& text) {
    static const char kReserved[] = "?#/:;+@&=%<>{}|\\\"^!*'()$,[]`";
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E || std::strchr(kReserved, c) != nullptr) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

CQelMesSystem::CQelMesSystem() {
    RegisterMesOdbcConnector();
}

CQelMesSystem::~CQelMesSystem() {
    UnregisterMesOdbcConnector();
}

std::string CQelMesSystem::GetLastErrorText() {
    return Texts().lastError;
}

std::string CQelMesSystem::GetLastReplyText() {
    return Texts().lastReply;
}

std::string CQelMesSystem::GetServiceAddress() const {
    const MesSettings& s = GetMesSettings();
    if (s.mode == 0) {
        return s.serviceAddress;
    }
    if (s.mode == 1) {
        return CurrentOdbcConnectionString();
    }
    return {};
}

std::string CQelMesSystem::GetProductNo() const {
    const MesSettings& s = GetMesSettings();
    if (s.mode == 0) {
        return s.orderNo;
    }
    if (s.mode == 1) {
        return s.dbTable;
    }
    return {};
}

int CQelMesSystem::SendRequest(const std::string& address, const std::string& methodPath,
                               const MesFields& fields, std::string& body,
                               std::string& errorText) {
    body.clear();
    errorText.clear();
    std::string suffix;
    const int type = GetMesManufacturer();
    if (type == 2) {
        suffix = ".aspx";
    } else if (type != 1) {
        return -1;
    }
    std::string target;
    std::string host;
    unsigned short port = 80;
    try {
        const Poco::URI uri(address);
        host = uri.getHost();
        if (uri.getScheme() != "http" || host.empty()) {
            errorText = "invalid MES address: " + address;
            return -1;
        }
        port = uri.getPort();
        std::string query = uri.getRawQuery();
        for (const auto& [name, value] : fields) {
            if (!query.empty()) {
                query += '&';
            }
            query += MesPercentEncode(name) + '=' + MesPercentEncode(value);
        }
        std::string path;
        Poco::URI::encode(uri.getPath(), "?#", path);
        target = uri.getScheme() + "://" + uri.getAuthority() + path + methodPath + suffix +
                 (query.empty() ? "" : "?" + query);
    } catch (const Poco::Exception& e) {
        errorText = "invalid MES address: " + e.displayText();
        return -1;
    }
    try {
        Poco::Net::HTTPClientSession session(host, port);
        const Poco::Timespan timeout(
            static_cast<Poco::Timespan::TimeDiff>(GetMesSettings().webTimeoutMs) * 1000);
        session.setTimeout(timeout, timeout, timeout);
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, target,
                                       Poco::Net::HTTPMessage::HTTP_1_0);
        request.setContentType("application/json");
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::istream& in = session.receiveResponse(response);
        const int status = static_cast<int>(response.getStatus());
        ORLEX_LOG_DEBUG("MES " << methodPath << ": HTTP status " << status);
        if (status != 200) {
            errorText = "HTTPError, HTTPStatus=" + std::to_string(status);
            return status;
        }
        char buffer[8192];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            body.append(buffer, static_cast<size_t>(in.gcount()));
            if (body.size() > kMaxMesReplyBytes) {
                body.clear();
                errorText = "MES reply too large";
                return -1;
            }
        }
        return 0;
    } catch (const Poco::Exception& e) {
        errorText = e.displayText();
    } catch (const std::exception& e) {
        errorText = e.what();
    }
    ORLEX_LOG_DEBUG("MES " << methodPath << ": " << errorText);
    body.clear();
    return -1;
}

int CQelMesSystem::CallMethod(const std::string& methodPath, const MesFields& fields,
                              std::string& body, std::string& errorText) const {
    return SendRequest(GetMesSettings().serviceAddress, methodPath, fields, body, errorText);
}

int CQelMesSystem::JsonReply(const std::string& methodPath, const MesFields& fields,
                             std::string& body, Poco::Dynamic::Var& root) const {
    std::string errorText;
    if (CallMethod(methodPath, fields, body, errorText) != 0) {
        SetMesLastErrorText(errorText);
        return -1;
    }
    if (!ParseJson(body, root, errorText)) {
        SetMesLastErrorText(errorText);
        return -1;
    }
    if (root.isEmpty()) {
        SetMesLastErrorText("vJson is null " + body);
        return -2;
    }
    return 0;
}

int CQelMesSystem::MsgIdReply(const std::string& methodPath, const MesFields& fields) {
    std::string body;
    Poco::Dynamic::Var root;
    if (const int failed = JsonReply(methodPath, fields, body, root)) {
        return failed;
    }
    if (root.type() != typeid(Poco::JSON::Object::Ptr)) {
        SetMesLastErrorText("MES reply is not a JSON object: " + JsonText(root));
        return -1;
    }
    const Poco::JSON::Object::Ptr object = root.extract<Poco::JSON::Object::Ptr>();
    std::string msgId;
    try {
        if (object->has("msgId")) {
            const Poco::Dynamic::Var id = object->get("msgId");
            if (!id.isEmpty() && !id.isString() && !id.isNumeric()) {
                SetMesLastErrorText("invalid MES reply: msgId is not a number or text");
                return -1;
            }
            msgId = id.isEmpty() ? std::string() : JsonText(id);
        }
        if (!msgId.empty()) {
            if (LeadingInteger(msgId) != 0) {
                if (object->has("msgStr")) {
                    const Poco::Dynamic::Var text = object->get("msgStr");
                    SetMesLastErrorText(text.isEmpty() ? std::string() : JsonText(text));
                }
                return -1;
            }
            SetMesLastReplyText(body);
            return 0;
        }
    } catch (const Poco::Exception& e) {
        SetMesLastErrorText("invalid MES reply: " + e.displayText());
        return -1;
    }
    SetMesLastErrorText(JsonText(root));
    return -1;
}

int CQelMesSystem::ValueReply(const std::string& methodPath, const MesFields& fields) {
    std::string body;
    std::string errorText;
    if (CallMethod(methodPath, fields, body, errorText) != 0) {
        SetMesLastErrorText(errorText);
        return -1;
    }
    SetMesLastReplyText(body);
    return 0;
}

int CQelMesSystem::createRoute(const MesRouteRecord& r) {
    const int mode = GetMesSettings().mode;
    if (mode == 1) {
        return 0;
    }
    if (mode != 0) {
        return -1;
    }
    return MsgIdReply("/createRoute", {{"pcbSeq", r.pcbSeq},
                                       {"prodNo", r.prodNo},
                                       {"stationNo", r.stationNo},
                                       {"result", r.result},
                                       {"remark", r.remark},
                                       {"testItem", r.testItem},
                                       {"userNo", r.userNo},
                                       {"weight", "0.0"},
                                       {"packNo", r.packNo},
                                       {"rmk1", r.rmk1},
                                       {"rmk2", r.rmk2},
                                       {"rmk3", r.rmk3},
                                       {"rmk4", r.rmk4}});
}

int CQelMesSystem::checkRoute(const std::string& pcbSeq, const std::string& prodNo,
                              const std::string& stationNo, bool retest) {
    const int mode = GetMesSettings().mode;
    if (mode == 1) {
        return 0;
    }
    if (mode != 0) {
        return -1;
    }
    MesFields fields{{"pcbSeq", pcbSeq}, {"prodNo", prodNo}, {"stationNo", stationNo}};
    if (retest) {
        fields["retest"] = "True";
    }
    return MsgIdReply("/checkRoute", fields);
}

int CQelMesSystem::getProdField(const std::string& prodNo, const std::string& pcbSeq,
                                const std::string& fieldName) {
    const int mode = GetMesSettings().mode;
    if (mode == 1) {
        return DbGetProdField(prodNo, pcbSeq, fieldName);
    }
    if (mode != 0) {
        return -1;
    }
    return ValueReply("/getProdField",
                      {{"pcbSeq", pcbSeq}, {"prodNo", prodNo}, {"fieldName", fieldName}});
}

int CQelMesSystem::updateField(const std::string& pcbSeq, const std::string& fieldName,
                               const std::string& fieldValue) {
    const int mode = GetMesSettings().mode;
    if (mode == 1) {
        return DbUpdateProdField(GetMesSettings().dbTable, pcbSeq, fieldName, fieldValue);
    }
    if (mode != 0) {
        return -1;
    }
    return MsgIdReply("/updateField",
                      {{"pcbSeq", pcbSeq}, {"fieldName", fieldName}, {"fieldValue", fieldValue}});
}

int CQelMesSystem::updateProdField(const std::string& prodNo, const std::string& pcbSeq,
                                   const std::string& fieldName, const std::string& fieldValue) {
    const int mode = GetMesSettings().mode;
    if (mode == 1) {
        return DbUpdateProdField(prodNo, pcbSeq, fieldName, fieldValue);
    }
    if (mode != 0) {
        return -1;
    }
    return MsgIdReply("/updateProdField", {{"prodNo", prodNo},
                                           {"pcbSeq", pcbSeq},
                                           {"fieldName", fieldName},
                                           {"fieldValue", fieldValue}});
}

int CQelMesSystem::getDuplicateValue(const std::string& prodNo, const std::string& fieldName,
                                     const std::string& fieldValue) {
    const int mode = GetMesSettings().mode;
    if (mode == 1) {
        return DbGetDuplicateValue(prodNo, fieldName, fieldValue);
    }
    if (mode != 0) {
        return -1;
    }
    return ValueReply("/getDuplicateValue",
                      {{"prodNo", prodNo}, {"fieldName", fieldName}, {"fieldValue", fieldValue}});
}

int CQelMesSystem::getSnDetail(int quantity, MesUnitRecord& record) {
    const MesSettings& s = GetMesSettings();
    if (s.mode != 0 && s.mode != 1) {
        return -1;
    }
    record.prodNo = GetProductNo();
    record.companyNo = s.companyNo;
    if (s.mode == 1) {
        return DbGetSnDetail(record);
    }
    std::string body;
    Poco::Dynamic::Var root;
    if (const int failed = JsonReply("/getSnDetail",
                                     {{"prodNo", record.prodNo},
                                      {"qty", std::to_string(quantity)},
                                      {"companyNo", record.companyNo}},
                                     body, root)) {
        return failed;
    }
    if (root.type() != typeid(Poco::JSON::Array::Ptr)) {
        SetMesLastErrorText("Poco::BadCastException: MES reply is not a JSON array");
        return -1;
    }
    const Poco::JSON::Array::Ptr array = root.extract<Poco::JSON::Array::Ptr>();
    if (array->size() == 0) {
        return -1;
    }
    const Poco::JSON::Object::Ptr first = array->getObject(0);
    if (first.isNull()) {
        SetMesLastErrorText("Poco::BadCastException: MES unit is not a JSON object");
        return -1;
    }
    const std::pair<const char*, std::string MesUnitRecord::*> kFields[] = {
        {"pcbSeq", &MesUnitRecord::pcbSeq}, {"wanmac", &MesUnitRecord::wanmac},
        {"lanmac", &MesUnitRecord::lanmac}, {"wifimac", &MesUnitRecord::wifimac},
        {"seq", &MesUnitRecord::seq},       {"cst1", &MesUnitRecord::cst1}};
    try {
        MesUnitRecord filled = record;
        for (const auto& [name, member] : kFields) {
            if (first->has(name)) {
                const Poco::Dynamic::Var value = first->get(name);
                filled.*member = value.isEmpty() ? std::string() : JsonText(value);
            }
        }
        record = filled;
    } catch (const Poco::Exception& e) {
        SetMesLastErrorText("invalid MES reply: " + e.displayText());
        return -1;
    }
    return 0;
}

int CQelMesSystem::clearRoute(const std::string& pcbSeq, const std::string& prodNo,
                              const std::string& stationNo, const std::string& userNo) {
    const int mode = GetMesSettings().mode;
    if (mode == 1) {
        SetMesLastErrorText("clearRoute is not available in database mode");
        return -1;
    }
    if (mode != 0) {
        return -1;
    }
    return MsgIdReply("/clearRoute", {{"pcbSeq", pcbSeq},
                                      {"prodNo", prodNo},
                                      {"stationNo", stationNo},
                                      {"userNo", userNo}});
}

void CQelMesSystem::SetState(int controlId, bool pass) {
    m_states[controlId] = pass ? PASS : FAIL;
}

void CQelMesSystem::SetGroupState(int controlId, int secondControlId) {
    bool pass = !m_states.empty();
    for (const auto& [id, state] : m_states) {
        if (id != controlId && state == FAIL) {
            pass = false;
        }
    }
    m_states[controlId] = pass ? PASS : FAIL;
    m_states[secondControlId] = pass ? PASS : FAIL;
}

bool CQelMesSystem::AllPassed() const {
    if (m_states.empty()) {
        return false;
    }
    for (const auto& entry : m_states) {
        if (entry.second == FAIL) {
            return false;
        }
    }
    return true;
}

int CQelMesSystem::GetState(int controlId) const {
    const auto found = m_states.find(controlId);
    return found == m_states.end() ? IGNORE : found->second;
}

void CQelMesSystem::ShowVerdict(int controlId) {
    if (m_owner == nullptr) {
        return;
    }
    m_owner->SetDlgItemText(controlId, AllPassed() ? "PASS" : "FAIL");
    if (CWnd* control = m_owner->GetDlgItem(controlId)) {
        control->Invalidate(TRUE);
        control->UpdateWindow();
    }
}

void CQelMesSystem::ResetStates() {
    for (auto& entry : m_states) {
        entry.second = IGNORE;
    }
    RepaintControls();
    m_states.clear();
}

void CQelMesSystem::RepaintControls() {
    if (m_owner == nullptr) {
        return;
    }
    for (const auto& entry : m_states) {
        if (CWnd* control = m_owner->GetDlgItem(entry.first)) {
            control->Invalidate(TRUE);
            control->UpdateWindow();
        }
    }
}

}  // namespace QCHELPER
