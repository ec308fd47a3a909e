#include "bedrock/CProperties.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <rapidjson/document.h>

#include "bedrock/CStrReader.h"

namespace ORLEX {

namespace {

void appendJsonString(std::string& out, const CData& text) {
    out += '"';
    for (int i = 0; i < text.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof(esc), "\\u%04x", c);
                    out += esc;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace

CProperties::CProperties() : m_pairs(new Pairs) {}

CProperties::CProperties(const CProperties& o) : m_pairs(new Pairs(*o.m_pairs)) {}

CProperties& CProperties::operator=(const CProperties& o) {
    if (&o != this) {
        *m_pairs = *o.m_pairs;
    }
    return *this;
}

CProperties::~CProperties() = default;

CProperties::Pairs::iterator CProperties::find(const char* name) {
    for (auto it = m_pairs->begin(); it != m_pairs->end(); ++it) {
        if (it->first == name) {
            return it;
        }
    }
    return m_pairs->end();
}

CProperties::Pairs::const_iterator CProperties::find(const char* name) const {
    for (auto it = m_pairs->begin(); it != m_pairs->end(); ++it) {
        if (it->first == name) {
            return it;
        }
    }
    return m_pairs->end();
}

void CProperties::setProperty(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) {
        return;
    }
    setProperty(CData(name), CData(value));
}

void CProperties::setProperty(const CData& name, const CData& value) {
    auto it = find(name.c_str());
    if (it != m_pairs->end()) {
        it->second = value;
    } else {
        m_pairs->emplace_back(name, value);
    }
}

void CProperties::setProperty(const char* name, int value) {
    setProperty(name, CData(value).c_str());
}

void CProperties::setProperty(const char* name, unsigned value) {
    setProperty(name, CData(value).c_str());
}

void CProperties::setProperty(const char* name, bool value) {
    setProperty(name, value ? "true" : "false");
}

void CProperties::setProperty(const char* name, double value) {
    setProperty(name, CData(value, 4).c_str());
}

int CProperties::setProperty(const char* line) {
    if (line == nullptr) {
        return -1;
    }
    CStrReader reader(line);
    CData name;
    CData value;
    reader.read(name, '=', true);
    reader.read(value, -1);
    if (name.empty()) {
        return -1;
    }
    setProperty(name, value);
    return 0;
}

int CProperties::removeProperty(const char* name) {
    auto it = find(name);
    if (it == m_pairs->end()) {
        return -1;
    }
    m_pairs->erase(it);
    return 0;
}

int CProperties::removeProperty(const CData& name) {
    return removeProperty(name.c_str());
}

CData* CProperties::getPropertyPtr(const char* name) {
    auto it = find(name);
    return it != m_pairs->end() ? &it->second : nullptr;
}

const CData* CProperties::getPropertyPtr(const char* name) const {
    auto it = find(name);
    return it != m_pairs->end() ? &it->second : nullptr;
}

const char* CProperties::getProperty(const char* name, const char* def) const {
    const CData* v = getPropertyPtr(name);
    if (v != nullptr) {
        return v->c_str();
    }
    return def != nullptr ? def : "";
}

CData CProperties::getProperty(const CData& name, const CData& def) const {
    const CData* v = getPropertyPtr(name.c_str());
    return v != nullptr ? *v : def;
}

int CProperties::getInt(const char* name, int def) const {
    const CData* v = getPropertyPtr(name);
    return v != nullptr ? v->convertInt() : def;
}

unsigned CProperties::getUint(const char* name, unsigned def) const {
    const CData* v = getPropertyPtr(name);
    return v != nullptr ? static_cast<unsigned>(v->convertInt()) : def;
}

bool CProperties::getBool(const char* name, bool def) const {
    const CData* v = getPropertyPtr(name);
    return v != nullptr ? *v == "true" : def;
}

double CProperties::getDouble(const char* name, double def) const {
    const CData* v = getPropertyPtr(name);
    return v != nullptr ? v->convertDouble() : def;
}

bool CProperties::hasProperty(const char* name) const {
    return getPropertyPtr(name) != nullptr;
}

bool CProperties::hasProperty(const char* name, CData& out) const {
    const CData* v = getPropertyPtr(name);
    if (v == nullptr) {
        return false;
    }
    out = *v;
    return true;
}

int CProperties::size() const {
    return static_cast<int>(m_pairs->size());
}

bool CProperties::empty() const {
    return m_pairs->empty();
}

void CProperties::clear() {
    m_pairs->clear();
}

void CProperties::names(std::vector<CData>& out) const {
    for (const auto& p : *m_pairs) {
        out.push_back(p.first);
    }
}

int CProperties::fromString(const char* text, char separator, bool lowerCaseNames) {
    if (text == nullptr) {
        return -1;
    }
    CStrReader reader(text);
    reader.skip(' ');
    reader.skip(separator);
    while (!reader.eof()) {
        CData name;
        CData value;
        reader.read(name, '=', true);
        reader.read(value, separator, true);
        name.removeSpaces();
        value.removeSpaces();
        if (name.empty()) {
            continue;
        }
        if (lowerCaseNames) {
            name.lowercase();
        }
        setProperty(name, value);
    }
    return 0;
}

int CProperties::fromQueryString(const char* text, bool lowerCaseNames) {
    return fromString(text, '&', lowerCaseNames);
}

int CProperties::fromIniFile(const char* path) {
    if (path == nullptr) {
        return -1;
    }
    try {
        Poco::FileInputStream in(path);
        if (!in.good()) {
            return -1;
        }
        std::string line;
        while (std::getline(in, line)) {
            size_t begin = line.find_first_not_of(" \t");
            if (begin == std::string::npos || line[begin] == '#') {
                continue;
            }
            const size_t eq = line.find('=', begin);
            if (eq == std::string::npos) {
                continue;
            }
            size_t end = line.find_first_of("\r\n", eq + 1);
            if (end == std::string::npos) {
                end = line.size();
            }
            CData name(line.substr(begin, eq - begin));
            CData value(line.substr(eq + 1, end - eq - 1));
            name.removeSpaces();
            value.removeSpaces();
            setProperty(name, value);
        }
    } catch (const Poco::Exception&) {
        return -1;
    }
    return size();
}

int CProperties::fromJsonArrayString(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    rapidjson::Document doc;
    doc.Parse(text);
    if (doc.HasParseError() || !doc.IsArray()) {
        return -1;
    }
    for (const auto& item : doc.GetArray()) {
        if (!item.IsObject()) {
            continue;
        }
        auto name = item.FindMember("name");
        auto value = item.FindMember("value");
        if (name == item.MemberEnd() || value == item.MemberEnd() || !name->value.IsString() ||
            !value->value.IsString()) {
            continue;
        }
        setProperty(
            CData(name->value.GetString(), static_cast<int>(name->value.GetStringLength())),
            CData(value->value.GetString(), static_cast<int>(value->value.GetStringLength())));
    }
    return size();
}

CData CProperties::toString(char separator) const {
    std::string out;
    for (size_t i = 0; i < m_pairs->size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out.append((*m_pairs)[i].first.c_str(), (*m_pairs)[i].first.length());
        out += '=';
        out.append((*m_pairs)[i].second.c_str(), (*m_pairs)[i].second.length());
    }
    return CData(out);
}

CData CProperties::toJsonString() const {
    std::string out = "[";
    for (size_t i = 0; i < m_pairs->size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += "{\"name\":";
        appendJsonString(out, (*m_pairs)[i].first);
        out += ",\"value\":";
        appendJsonString(out, (*m_pairs)[i].second);
        out += '}';
    }
    out += ']';
    return CData(out);
}

std::ostream& CProperties::encode(std::ostream& out, char separator) const {
    for (size_t i = 0; i < m_pairs->size(); ++i) {
        if (i > 0) {
            out << separator;
        }
        out << (*m_pairs)[i].first;
        if (!(*m_pairs)[i].second.empty()) {
            out << '=' << (*m_pairs)[i].second;
        }
    }
    return out;
}

}  // namespace ORLEX
