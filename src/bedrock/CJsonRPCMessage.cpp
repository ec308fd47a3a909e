#include "bedrock/CJsonRPCMessage.h"

#include <cstring>

#include "bedrock/CProperties.h"

namespace ORLEX {

namespace {

// Encoding is checked by withinLimits, over the whole text, in the same pass
// as the nesting; RapidJSON's own per-string check is much slower.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags;

// Refuses texts that are not UTF-8 or are nested deeper than the limit before
// the (recursive) parser, the writer and value copies ever see them.
// Brackets inside strings do not count; nothing else is validated here.
bool withinLimits(const char* text, size_t length, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            size_t n = i;
            while (n < length && static_cast<unsigned char>(text[n]) >= 0x80) {
                ++n;
            }
            if (!CJsonWriter::isValidUtf8(text + i, n - i)) {
                return false;
            }
            i = n - 1;
        } else if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

const rapidjson::Value& nullValue() {
    static const rapidjson::Value kNull;
    return kNull;
}

}  // namespace

// A small request's values fit the first, inline pool block, so parsing one
// costs a single allocation.
struct CJsonRPCMessage::ParsedText {
    static constexpr size_t kInlinePool = 2048;

    ParsedText() : pool(block, sizeof block), doc(&pool) {}

    char block[kInlinePool];
    rapidjson::MemoryPoolAllocator<> pool;
    rapidjson::Document doc;
};

void CJsonRPCMessage::ParsedTextDeleter::operator()(ParsedText* p) const {
    delete p;
}

CJsonRPCMessage::CJsonRPCMessage() : m_document(new ParsedText) {}

CJsonRPCMessage::~CJsonRPCMessage() = default;

int CJsonRPCMessage::parse(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    const size_t length = ::strnlen(text, kMaxTextLength + 1);
    if (length > kMaxTextLength || !withinLimits(text, length, kMaxDepth)) {
        return -1;
    }
    if (m_document->doc.IsNull()) {
        // Nothing to keep: a failed parse leaves the value null.
        m_document->doc.Parse<kParseFlags>(text);
        if (m_document->doc.HasParseError()) {
            m_document.reset(new ParsedText);  // frees what the attempt allocated
            return -1;
        }
        return 0;
    }
    // A fresh document, so that a failure leaves the old content untouched.
    std::unique_ptr<ParsedText, ParsedTextDeleter> fresh(new ParsedText);
    fresh->doc.Parse<kParseFlags>(text);
    if (fresh->doc.HasParseError()) {
        return -1;
    }
    m_document = std::move(fresh);
    return 0;
}

void CJsonRPCMessage::endWrite() {
    if (m_writer) {
        m_writer->EndObject();
    }
}

void CJsonRPCMessage::writeBuffer(const char* text) {
    if (m_buffer && text != nullptr) {
        const size_t n = std::strlen(text);
        m_writer->noteRawValue();
        std::memcpy(m_buffer->Push(n), text, n);
    }
}

const rapidjson::Value& CJsonRPCMessage::member(const char* name) const {
    const rapidjson::Document& doc = m_document->doc;
    if (!doc.IsObject()) {
        return nullValue();
    }
    auto it = doc.FindMember(name);
    return it == doc.MemberEnd() ? nullValue() : it->value;
}

const rapidjson::Value& CJsonRPCMessage::id() const {
    return member("id");
}

CJsonWriter& CJsonRPCMessage::getWriter() {
    if (!m_writer) {
        m_buffer.reset(new rapidjson::StringBuffer);
        m_writer.reset(new CJsonWriter(*m_buffer));
    }
    return *m_writer;
}

void CJsonRPCMessage::discardText() {
    CJsonWriter& writer = getWriter();
    m_buffer->Clear();
    writer.reset(*m_buffer);
}

const char* CJsonRPCMessage::msgstr() const {
    return m_buffer ? m_buffer->GetString() : "";
}

size_t CJsonRPCMessage::msglen() const {
    return m_buffer ? m_buffer->GetSize() : 0;
}

bool CJsonRPCMessage::isComplete() const {
    return m_writer && m_writer->IsComplete();
}

const rapidjson::Document& CJsonRPCMessage::document() const {
    return m_document->doc;
}

void CJsonRPCMessage::encoder(CData& out) const {
    out = encoder(m_document->doc);
}

CData CJsonRPCMessage::encoder(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    CJsonWriter writer(buffer);
    value.Accept(writer);
    return CData(buffer.GetString(), static_cast<int>(buffer.GetSize()));
}

int CJsonRPCMessage::parseParamsArray(const rapidjson::Value& value, CProperties& out) {
    if (!value.IsArray()) {
        return -1;
    }
    for (const rapidjson::Value& item : value.GetArray()) {
        if (!item.IsObject()) {
            continue;
        }
        auto name = item.FindMember("name");
        auto val = item.FindMember("value");
        if (name == item.MemberEnd() || val == item.MemberEnd() || !name->value.IsString() ||
            !val->value.IsString()) {
            continue;
        }
        out.setProperty(
            CData(name->value.GetString(), static_cast<int>(name->value.GetStringLength())),
            CData(val->value.GetString(), static_cast<int>(val->value.GetStringLength())));
    }
    return static_cast<int>(value.Size());
}

}  // namespace ORLEX
