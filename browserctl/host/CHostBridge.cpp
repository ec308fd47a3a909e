#include "browserctl/host/CHostBridge.h"

#include <functional>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/Logging.h"
#include "browserctl/control/CHostPolicy.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "platform/com/CEventSink.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

const char* KindName(VARTYPE vt) {
    switch (vt) {
        case VT_I4:
            return "I4";
        case VT_BSTR:
            return "BSTR";
        case VT_R4:
            return "R4";
        case VT_EMPTY:
            return "VOID";
        default:
            return com::TypeName(vt);
    }
}

void WriteMember(Writer& w, const com::MemberDesc& m) {
    w.StartObject();
    w.Key("name");
    w.String(m.name.c_str());
    w.Key("dispid");
    w.Int(m.memid);
    w.Key("type");
    w.String(KindName(m.type));
    w.Key("params");
    w.StartArray();
    for (const auto& p : m.params) {
        w.StartObject();
        w.Key("name");
        w.String(p.name.c_str());
        w.Key("type");
        w.String(KindName(p.vt));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

void WriteValue(Writer& w, const VARIANT& v) {
    switch (v.vt) {
        case VT_I4:
        case VT_INT:
            w.Int(v.lVal);
            break;
        case VT_I2:
            w.Int(v.iVal);
            break;
        case VT_R4:
            w.Double(static_cast<double>(v.fltVal));
            break;
        case VT_R8:
            w.Double(v.dblVal);
            break;
        case VT_BOOL:
            w.Bool(v.boolVal != 0);
            break;
        case VT_BSTR:
            w.String(v.bstrVal ? v.bstrVal : "");
            break;
        default:
            w.Null();
            break;
    }
}

// A JSON value as the VARIANT handed to the control; false for objects,
// arrays and null.
bool ToVariant(const rapidjson::Value& json, COleVariant& out) {
    if (json.IsInt()) {
        out = COleVariant(static_cast<long>(json.GetInt()));
    } else if (json.IsNumber()) {
        out = COleVariant(json.GetDouble());
    } else if (json.IsString()) {
        out = COleVariant(std::string(json.GetString(), json.GetStringLength()));
    } else if (json.IsBool()) {
        out = COleVariant(json.GetBool());
    } else {
        return false;
    }
    return true;
}

void WriteId(Writer& w, const rapidjson::Value& id) {
    w.Key("id");
    if (id.IsInt64()) {
        w.Int64(id.GetInt64());
    } else if (id.IsString()) {
        w.String(id.GetString(), id.GetStringLength());
    } else {
        w.Null();
    }
}

std::string ErrorAnswer(const rapidjson::Value& id, int code, const std::string& message) {
    rapidjson::StringBuffer b;
    Writer w(b);
    w.StartObject();
    w.Key("jsonrpc");
    w.String("2.0");
    WriteId(w, id);
    w.Key("error");
    w.StartObject();
    w.Key("code");
    w.Int(code);
    w.Key("message");
    w.String(message.c_str());
    w.EndObject();
    w.EndObject();
    return b.GetString();
}

int ErrorOf(HRESULT hr) {
    switch (hr) {
        case DISP_E_MEMBERNOTFOUND:
        case DISP_E_UNKNOWNNAME:
            return CHostBridge::kMethodNotFound;
        case DISP_E_BADPARAMCOUNT:
        case DISP_E_TYPEMISMATCH:
        case DISP_E_OVERFLOW:
        case DISP_E_PARAMNOTOPTIONAL:
            return CHostBridge::kInvalidParams;
        default:
            return CHostBridge::kCallFailed;
    }
}

}  // namespace

CHostBridge::CHostBridge(IDispatch* control, std::string token)
    : m_control(control), m_token(std::move(token)) {
    m_sink = com::CEventSink::Create(
        [this](DISPID id, const std::vector<COleVariant>& args) { OnEvent(id, args); });
    if (!AfxConnectionAdvise(m_control, IID_DKQ410DVREvents, m_sink, TRUE, &m_cookie)) {
        ORLEX_LOG_ERROR("host: the control's events could not be connected");
    }
}

CHostBridge::~CHostBridge() {
    if (m_cookie != 0) {
        AfxConnectionUnadvise(m_control, IID_DKQ410DVREvents, m_sink, TRUE, m_cookie);
    }
}

bool CHostBridge::Authorise(const std::string& target) const {
    const size_t query = target.find('?');
    if (query == std::string::npos || m_token.empty()) {
        return false;
    }
    size_t at = query + 1;
    while (at < target.size()) {
        size_t end = target.find('&', at);
        if (end == std::string::npos) {
            end = target.size();
        }
        const std::string pair = target.substr(at, end - at);
        if (pair.compare(0, 6, "token=") == 0) {
            const std::string given = pair.substr(6);
            unsigned diff = given.size() == m_token.size() ? 0U : 1U;
            for (size_t i = 0; i < m_token.size(); ++i) {
                diff |= static_cast<unsigned>(m_token[i] ^ (i < given.size() ? given[i] : 0));
            }
            return diff == 0;
        }
        at = end + 1;
    }
    return false;
}

std::string CHostBridge::ErrorText(int code, const std::string& message) {
    return ErrorAnswer(rapidjson::Value(), code, message);
}

void CHostBridge::SetEventSender(std::function<void(const std::string&)> sender) {
    m_sender = std::move(sender);
}

std::string CHostBridge::Description() const {
    rapidjson::StringBuffer b;
    Writer w(b);
    auto members = [&w](const char* key, com::MemberKind kind) {
        w.Key(key);
        w.StartArray();
        for (const auto& row : CKQ410Ctrl::Table().Rows()) {
            if (row.desc.kind == kind) {
                WriteMember(w, row.desc);
            }
        }
        w.EndArray();
    };
    w.StartObject();
    members("methods", com::MemberKind::Method);
    members("properties", com::MemberKind::Property);
    w.Key("events");
    w.StartArray();
    for (const auto& e : CKQ410Ctrl::EventDescription().Members()) {
        WriteMember(w, e);
    }
    w.EndArray();
    w.EndObject();
    return b.GetString();
}

std::string CHostBridge::Handle(const std::string& text) {
    ORLEX::CJsonRPCRequest request;
    if (request.parse(text.c_str()) != 0) {
        return ErrorText(kParseError, "parse error");
    }
    const rapidjson::Value& id = request.id();
    const bool notification = !request.document().IsObject() || !request.document().HasMember("id");
    const std::string method = request.method().convertString();
    const rapidjson::Value& params = request.params();
    const com::CDispatchTable& table = CKQ410Ctrl::Table();

    // The answer envelope around a result that write puts in.
    auto envelope = [&](const std::function<void(Writer&)>& write) {
        if (notification) {
            return std::string();
        }
        rapidjson::StringBuffer b;
        Writer w(b);
        w.StartObject();
        w.Key("jsonrpc");
        w.String("2.0");
        WriteId(w, id);
        w.Key("result");
        write(w);
        w.EndObject();
        return std::string(b.GetString());
    };
    auto answer = [&](const VARIANT* value) {
        return envelope([value](Writer& w) {
            if (value) {
                WriteValue(w, *value);
            } else {
                w.Null();
            }
        });
    };
    auto fail = [&](int code, const std::string& message) {
        return notification ? std::string() : ErrorAnswer(id, code, message);
    };

    if (method == "describe") {
        const std::string description = Description();
        return envelope([&description](Writer& w) {
            w.RawValue(description.c_str(), description.size(), rapidjson::kObjectType);
        });
    }
    if (method == "screenshot" && m_screenshot) {
        COleVariant saved(m_screenshot() ? 1L : 0L);
        return answer(&saved);
    }
    if (method != "invoke" && method != "get" && method != "put") {
        return fail(kMethodNotFound, "unknown method");
    }
    if (!params.IsObject()) {
        return fail(kInvalidParams, "params must be an object");
    }
    DISPID dispid = DISPID_UNKNOWN;
    if (params.HasMember("name") && params["name"].IsString()) {
        dispid = table.FindName(params["name"].GetString());
    } else if (params.HasMember("dispid") && params["dispid"].IsInt()) {
        dispid = params["dispid"].GetInt();
    }
    const com::DispatchRow* row = table.Find(dispid);
    if (row == nullptr) {
        return fail(kMethodNotFound, "no such member");
    }
    std::vector<COleVariant> args;
    WORD flags = DISPATCH_METHOD;
    if (method == "invoke") {
        if (row->desc.kind != com::MemberKind::Method) {
            return fail(kMethodNotFound, row->desc.name + " is a property");
        }
        if (CHostPolicy::IsDestructiveMethod(row->desc.name) &&
            !CHostPolicy::Instance().AllowDestructive()) {
            ORLEX_LOG_WARNING("host: " << row->desc.name << " refused (host.allowDestructive off)");
            return fail(kRefused, row->desc.name + " is refused: host.allowDestructive is off");
        }
        if (params.HasMember("args")) {
            const rapidjson::Value& list = params["args"];
            if (!list.IsArray() || list.Size() > 32) {
                return fail(kInvalidParams, "args must be an array of values");
            }
            for (const auto& a : list.GetArray()) {
                COleVariant v;
                if (!ToVariant(a, v)) {
                    return fail(kInvalidParams, "an argument is no number, text or boolean");
                }
                args.push_back(v);
            }
        }
    } else if (row->desc.kind != com::MemberKind::Property) {
        return fail(kMethodNotFound, row->desc.name + " is a method");
    } else if (method == "get") {
        flags = DISPATCH_PROPERTYGET;
    } else {
        flags = DISPATCH_PROPERTYPUT;
        COleVariant v;
        if (!params.HasMember("value") || !ToVariant(params["value"], v)) {
            return fail(kInvalidParams, "value must be a number, text or boolean");
        }
        args.push_back(v);
    }
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS dp{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                  static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1U : 0U};
    COleVariant result;
    EXCEPINFO info{};
    UINT argErr = 0;
    const HRESULT hr = m_control->Invoke(dispid, IID_NULL, 0, flags, &dp, &result, &info, &argErr);
    if (FAILED(hr)) {
        return fail(ErrorOf(hr), com::ErrorText(hr));
    }
    return answer(flags == DISPATCH_PROPERTYPUT ? nullptr : &result);
}

void CHostBridge::OnEvent(DISPID dispid, const std::vector<COleVariant>& args) {
    const com::MemberDesc* event = CKQ410Ctrl::EventTable().FindMember(dispid);
    if (!m_sender || event == nullptr) {
        return;
    }
    rapidjson::StringBuffer b;
    Writer w(b);
    w.StartObject();
    w.Key("jsonrpc");
    w.String("2.0");
    w.Key("method");
    w.String("event");
    w.Key("params");
    w.StartObject();
    w.Key("name");
    w.String(event->name.c_str());
    w.Key("dispid");
    w.Int(dispid);
    w.Key("args");
    w.StartArray();
    for (const auto& a : args) {
        WriteValue(w, a);
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
    m_sender(b.GetString());
}
