#include "bedrock/CJsonRPCResponse.h"

#include "bedrock/CFormatMessage.h"
#include "bedrock/CJsonRPCRequest.h"

namespace ORLEX {

CJsonRPCResponse::CJsonRPCResponse()
    : m_isError(false),
      m_errorCode(0),
      m_headWritten(false),
      m_methodWritten(false),
      m_idKind(IdKind::Null),
      m_idInt(0),
      m_headEnd(0) {}

CJsonRPCResponse::CJsonRPCResponse(CJsonRPCRequest& r) : CJsonRPCResponse() {
    init(r.method(), r.id());
}

CJsonRPCResponse::~CJsonRPCResponse() = default;

void CJsonRPCResponse::writeHead(const rapidjson::Value& id) {
    if (m_headWritten) {
        return;
    }
    if (id.IsInt()) {
        m_idKind = IdKind::Int;
        m_idInt = id.GetInt();
    } else if (id.IsString()) {
        m_idKind = IdKind::String;
        m_idString.assign(id.GetString(), id.GetStringLength());
    } else {
        m_idKind = IdKind::Null;
    }
    CJsonWriter& w = getWriter();
    w.StartObject();
    w.Key("jsonrpc");
    w.String("2.0");
    w.Key("id");
    switch (m_idKind) {
        case IdKind::Int:
            w.Int(m_idInt);
            break;
        case IdKind::String:
            w.String(m_idString);
            break;
        case IdKind::Null:
            w.Null();
            break;
    }
    m_headWritten = true;
    m_headEnd = msglen();
}

void CJsonRPCResponse::writeMethod(const CData& method) {
    CJsonWriter& w = getWriter();
    w.Key("method");
    w.String(method);
    m_methodWritten = true;
    m_headEnd = msglen();
}

int CJsonRPCResponse::init(const CData& method, const rapidjson::Value& id) {
    m_method = method;
    writeHead(id);
    writeMethod(method);
    return 0;
}

void CJsonRPCResponse::rewind() {
    CJsonWriter& w = getWriter();
    if (m_headWritten && w.depth() == 1 && w.atMemberName() && msglen() == m_headEnd) {
        return;  // right behind the head: nothing to undo
    }
    if (!m_headWritten && w.depth() == 0 && !w.IsComplete() && msglen() == 0) {
        return;  // nothing written yet
    }
    const bool hadHead = m_headWritten;
    const bool hadMethod = m_methodWritten;
    discardText();
    m_headWritten = false;
    m_methodWritten = false;
    if (hadHead) {
        const std::string idText = m_idString;  // writeHead stores the id again
        rapidjson::Value id;
        if (m_idKind == IdKind::Int) {
            id.SetInt(m_idInt);
        } else if (m_idKind == IdKind::String) {
            id.SetString(rapidjson::StringRef(idText.data(), idText.size()));
        }
        writeHead(id);
        if (hadMethod) {
            writeMethod(m_method);
        }
    }
}

int CJsonRPCResponse::parse(const char* text) {
    if (CJsonRPCMessage::parse(text) != 0) {
        return -1;
    }
    const rapidjson::Value& error = member("error");
    if (error.IsObject()) {
        m_isError = true;
        auto code = error.FindMember("code");
        if (code != error.MemberEnd() && code->value.IsInt()) {
            m_errorCode = code->value.GetInt();
        }
        auto message = error.FindMember("message");
        if (message != error.MemberEnd() && message->value.IsString()) {
            m_errorText = CData(message->value.GetString(),
                                static_cast<int>(message->value.GetStringLength()));
        }
    }
    return 0;
}

const rapidjson::Value& CJsonRPCResponse::result() const {
    return member("result");
}

CJsonWriter& CJsonRPCResponse::beginWrite() {
    rewind();
    writeHead(rapidjson::Value());
    CJsonWriter& w = getWriter();
    w.Key("result");
    return w;
}

void CJsonRPCResponse::writeSuccess() {
    beginWrite().String("success");
    endWrite();
}

std::string CJsonRPCResponse::errorText(int code) {
    switch (code) {
        case kParseError:
            return "Parse error";
        case kInvalidRequest:
            return "Invalid Request";
        case kMethodNotFound:
            return "Method not found";
        case kInvalidParams:
            return "Invalid params";
        case kInternalError:
            return "Internal error";
        default:
            break;
    }
    std::string text = CFormatMessage::format(code);
    return text.empty() ? std::string("???") : text;
}

void CJsonRPCResponse::writeError(int code) {
    writeError(code, errorText(code).c_str(), nullptr);
}

void CJsonRPCResponse::writeError(int code, const char* text) {
    writeError(code, text, nullptr);
}

void CJsonRPCResponse::writeError(int code, const char* text, const char* data) {
    rewind();
    writeHead(rapidjson::Value());
    m_errorCode = code;
    m_errorText = text != nullptr ? text : "";
    m_isError = true;
    CJsonWriter& w = getWriter();
    w.Key("error");
    w.StartObject();
    w.Key("code");
    w.Int(code);
    w.Key("message");
    w.String(m_errorText);
    if (data != nullptr) {
        w.Key("data");
        w.String(data);
    }
    w.EndObject();
    endWrite();
}

}  // namespace ORLEX
