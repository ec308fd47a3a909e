#include "platform/office/LabelTemplate.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "bedrock/CodePage.h"

namespace office {

namespace {

struct Item {
    std::string keyword;
    std::map<std::string, std::string> attributes;
    std::optional<std::string> content;
};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A quoted value starting at line[i] == '"'; i moves past the closing quote.
bool readQuoted(std::string_view line, size_t& i, std::string& out, std::string& error) {
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                error = "unknown escape in quotes";
                return false;
            }
            out += line[++i];
            continue;
        }
        out += c;
    }
    error = "missing closing quote";
    return false;
}

bool splitItem(std::string_view line, Item& item, std::string& error) {
    size_t i = 0;
    while (i < line.size() && isSpace(line[i])) {
        ++i;
    }
    while (i < line.size() && isNameChar(line[i])) {
        item.keyword += line[i++];
    }
    if (item.keyword.empty()) {
        error = "expected an item name";
        return false;
    }
    while (true) {
        while (i < line.size() && isSpace(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            return true;
        }
        if (line[i] == '"') {
            if (item.content) {
                error = "more than one quoted content";
                return false;
            }
            std::string content;
            if (!readQuoted(line, i, content, error)) {
                return false;
            }
            item.content = std::move(content);
            continue;
        }
        std::string name;
        while (i < line.size() && isNameChar(line[i])) {
            name += line[i++];
        }
        if (name.empty() || i >= line.size() || line[i] != '=') {
            error = "expected name=value";
            return false;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            if (!readQuoted(line, i, value, error)) {
                return false;
            }
        } else {
            while (i < line.size() && !isSpace(line[i])) {
                value += line[i++];
            }
        }
        if (!item.attributes.emplace(name, value).second) {
            error = "\"" + name + "\" given twice";
            return false;
        }
    }
}

// Takes the attributes an item knows; what is left over is unknown.
class Attributes {
public:
    explicit Attributes(std::map<std::string, std::string> map) : m_map(std::move(map)) {}

    bool length(const char* name, bool required, double fallback, double& out,
                std::string& error) {
        const auto it = m_map.find(name);
        if (it == m_map.end()) {
            if (required) {
                error = std::string("missing ") + name;
                return false;
            }
            out = fallback;
            return true;
        }
        const std::string text = it->second;
        m_map.erase(it);
        double v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0 ||
            v > LabelTemplate::kMaxLength) {
            error = std::string(name) + " must be a length from 0 to 1000 mm";
            return false;
        }
        out = v;
        return true;
    }

    bool flag(const char* name, bool& out, std::string& error) {
        const auto it = m_map.find(name);
        if (it == m_map.end()) {
            return true;
        }
        const std::string text = it->second;
        m_map.erase(it);
        if (text != "0" && text != "1") {
            error = std::string(name) + " must be 0 or 1";
            return false;
        }
        out = text == "1";
        return true;
    }

    void text(const char* name, std::string& out) {
        const auto it = m_map.find(name);
        if (it != m_map.end()) {
            out = it->second;
            m_map.erase(it);
        }
    }

    bool done(std::string& error) const {
        if (!m_map.empty()) {
            error = "unknown attribute \"" + m_map.begin()->first + "\"";
            return false;
        }
        return true;
    }

private:
    std::map<std::string, std::string> m_map;
};

bool parseContent(const std::string& text, std::vector<LabelField::Piece>& pieces,
                  std::string& error) {
    std::string literal;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            literal += c;
            ++i;
            continue;
        }
        if (c == '}') {
            error = "unmatched \"}\" (write \"}}\")";
            return false;
        }
        if (c != '{') {
            literal += c;
            continue;
        }
        const size_t end = text.find('}', i + 1);
        std::string name = end == std::string::npos ? std::string() : text.substr(i + 1, end - i - 1);
        bool valid = !name.empty();
        for (char n : name) {
            valid = valid && isNameChar(n);
        }
        if (!valid) {
            error = "a sub-string is written {name} (letters, digits, '_', '-')";
            return false;
        }
        if (!literal.empty()) {
            pieces.push_back({false, std::move(literal)});
            literal.clear();
        }
        pieces.push_back({true, std::move(name)});
        i = end;
    }
    if (!literal.empty()) {
        pieces.push_back({false, std::move(literal)});
    }
    return true;
}

bool parseField(Item& item, LabelField& field, std::string& error) {
    Attributes a(std::move(item.attributes));
    bool ok = a.length("x", true, 0, field.x, error) && a.length("y", true, 0, field.y, error);
    if (item.keyword == "text") {
        field.kind = LabelField::Text;
        ok = ok && a.length("size", false, 3.0, field.size, error) &&
             a.flag("bold", field.bold, error);
        a.text("font", field.font);
    } else if (item.keyword == "code128") {
        field.kind = LabelField::Code128;
        ok = ok && a.length("width", true, 0, field.width, error) &&
             a.length("height", true, 0, field.height, error) &&
             a.flag("text", field.humanReadable, error);
    } else if (item.keyword == "qr") {
        field.kind = LabelField::QrCode;
        ok = ok && a.length("size", true, 0, field.size, error);
    } else {
        error = "unknown item \"" + item.keyword + "\"";
        return false;
    }
    if (!ok || !a.done(error)) {
        return false;
    }
    if (!item.content) {
        error = "missing the quoted content";
        return false;
    }
    return parseContent(*item.content, field.content, error);
}

}  // namespace

std::optional<LabelTemplate> LabelTemplate::parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "template larger than 64 KiB";
        return std::nullopt;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    if (!ORLEX::isValidUtf8(std::string(text))) {
        error = "template is not UTF-8 text";
        return std::nullopt;
    }
    LabelTemplate result;
    bool haveLabel = false;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        size_t first = 0;
        while (first < line.size() && isSpace(line[first])) {
            ++first;
        }
        if (first == line.size() || line[first] == '#' || line[first] == ';') {
            continue;
        }
        Item item;
        std::string why;
        bool ok = splitItem(line, item, why);
        if (ok && !haveLabel) {
            if (item.keyword != "label") {
                why = "the first item must be \"label\"";
                ok = false;
            } else {
                Attributes a(std::move(item.attributes));
                ok = a.length("width", true, 0, result.width, why) &&
                     a.length("height", true, 0, result.height, why);
                a.text("printer", result.printer);
                ok = ok && a.done(why);
                if (ok && (result.width <= 0 || result.height <= 0)) {
                    why = "the label needs a width and a height";
                    ok = false;
                }
                if (ok && item.content) {
                    why = "label takes no quoted content";
                    ok = false;
                }
                haveLabel = ok;
            }
        } else if (ok) {
            if (result.fields.size() >= kMaxFields) {
                why = "more than 256 items";
                ok = false;
            } else {
                LabelField field;
                field.line = number;
                ok = parseField(item, field, why);
                if (ok) {
                    result.fields.push_back(std::move(field));
                }
            }
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
    }
    if (!haveLabel) {
        error = "no \"label\" item";
        return std::nullopt;
    }
    return result;
}

std::optional<LabelTemplate> LabelTemplate::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    auto parsed = parse(text, error);
    if (!parsed) {
        error = path + ": " + error;
    }
    return parsed;
}

std::set<std::string> LabelTemplate::subStrings() const {
    std::set<std::string> names;
    for (const auto& field : fields) {
        for (const auto& piece : field.content) {
            if (piece.subString) {
                names.insert(piece.text);
            }
        }
    }
    return names;
}

std::string LabelTemplate::fill(const LabelField& field,
                                const std::map<std::string, std::string>& values,
                                std::set<std::string>& missing) {
    std::string out;
    for (const auto& piece : field.content) {
        if (!piece.subString) {
            out += piece.text;
            continue;
        }
        const auto it = values.find(piece.text);
        if (it == values.end()) {
            missing.insert(piece.text);
        } else {
            out += it->second;
        }
    }
    return out;
}

}  // namespace office
