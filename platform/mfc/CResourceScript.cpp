#include "platform/mfc/CResourceScript.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "platform/mfc/CMenu.h"
#include "platform/mfc/WinUser.h"

namespace mfc {

namespace {

struct Token {
    enum Kind { End, Word, Number, String, Bar, Directive } kind = End;
    std::string text;
    long long number = 0;
    int line = 1;
};

class Lexer {
public:
    explicit Lexer(const std::string& text) : m_text(text) {}

    Token Next() {
        SkipBlanks();
        Token t;
        t.line = m_line;
        if (!m_error.empty()) {
            t.text = m_error;
            t.number = -1;
            t.line = m_errorLine;
            return t;
        }
        if (m_pos >= m_text.size()) {
            return t;
        }
        char c = m_text[m_pos];
        if (c == '#') {
            // "#include" and "#define": the rest of the line as text.
            std::size_t e = m_text.find('\n', m_pos);
            t.kind = Token::Directive;
            t.text = m_text.substr(m_pos, e == std::string::npos ? std::string::npos : e - m_pos);
            m_pos = e == std::string::npos ? m_text.size() : e;
            return t;
        }
        if (c == '|') {
            ++m_pos;
            t.kind = Token::Bar;
            return t;
        }
        if (c == '"') {
            return ReadString(t);
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '-' && m_pos + 1 < m_text.size() &&
             std::isdigit(static_cast<unsigned char>(m_text[m_pos + 1])))) {
            return ReadNumber(t);
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t b = m_pos;
            while (m_pos < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) ||
                    m_text[m_pos] == '_' || m_text[m_pos] == '.')) {
                ++m_pos;
            }
            t.kind = Token::Word;
            t.text = m_text.substr(b, m_pos - b);
            return t;
        }
        t.kind = Token::End;
        t.text = std::string("unexpected character '") + c + "'";
        t.number = -1;  // marks a lexical error
        return t;
    }

private:
    void SkipBlanks() {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
                ++m_pos;
            } else if (c == '#' && !IsDirective()) {
                SkipLine();
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                SkipLine();
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                SkipBlockComment();
            } else if (m_pos == 0 && m_text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
                m_pos += 3;
            } else {
                return;
            }
        }
    }
    void SkipLine() {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
            ++m_pos;
        }
    }
    void SkipBlockComment() {
        std::size_t e = m_text.find("*/", m_pos + 2);
        if (e == std::string::npos) {
            m_error = "unterminated comment";
            m_errorLine = m_line;
        }
        std::size_t end = e == std::string::npos ? m_text.size() : e + 2;
        for (std::size_t i = m_pos; i < end; ++i) {
            if (m_text[i] == '\n') {
                ++m_line;
            }
        }
        m_pos = end;
    }
    // "#include" or "#define" (other '#' lines are comments, as the
    // preprocessor lines of a shared header are: #pragma, #ifndef, ...).
    bool IsDirective() const {
        return m_text.compare(m_pos, 8, "#include") == 0 ||
               m_text.compare(m_pos, 7, "#define") == 0;
    }
    Token ReadString(Token& t) {
        ++m_pos;
        std::string out;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"') {
                if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                    out += '"';
                    ++m_pos;
                    continue;
                }
                t.kind = Token::String;
                t.text = out;
                return t;
            }
            if (c == '\n') {
                break;
            }
            if (c == '\\' && m_pos < m_text.size()) {
                char e = m_text[m_pos++];
                switch (e) {
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '"':
                        out += '"';
                        break;
                    default:
                        out += '\\';
                        out += e;
                        break;
                }
                continue;
            }
            out += c;
        }
        t.kind = Token::End;
        t.number = -1;
        t.text = "unterminated string";
        return t;
    }
    Token ReadNumber(Token& t) {
        std::size_t b = m_pos;
        bool negative = m_text[m_pos] == '-';
        if (negative) {
            ++m_pos;
        }
        int base = 10;
        if (m_pos + 1 < m_text.size() && m_text[m_pos] == '0' &&
            (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
            base = 16;
            m_pos += 2;
        }
        unsigned long long v = 0;
        bool any = false;
        while (m_pos < m_text.size()) {
            int d = -1;
            char c = m_text[m_pos];
            if (c >= '0' && c <= '9') {
                d = c - '0';
            } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
                d = std::tolower(c) - 'a' + 10;
            }
            if (d < 0) {
                break;
            }
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            any = true;
            if (v > 0xFFFFFFFFull) {
                t.kind = Token::End;
                t.number = -1;
                t.text = "number out of range: " + m_text.substr(b, m_pos - b + 1);
                return t;
            }
            ++m_pos;
        }
        if (m_pos < m_text.size() &&
            (std::isalpha(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_')) {
            any = false;
        }
        if (!any) {
            t.kind = Token::End;
            t.number = -1;
            t.text = "bad number";
            return t;
        }
        t.kind = Token::Number;
        t.number = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
        return t;
    }

    const std::string& m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;  // a lexical error that ends the text
    int m_errorLine = 0;
};

class Parser {
public:
    Parser(const std::string& text, const IncludeReader& readInclude, ResourceScript& out)
        : m_lex(text), m_readInclude(readInclude), m_out(out) {
        Advance();
    }

    bool Run(std::string& error) {
        while (m_tok.kind != Token::End) {
            if (!Statement()) {
                break;
            }
        }
        if (!m_error.empty() || m_tok.number == -1) {
            if (m_error.empty()) {
                m_error = m_tok.text;
            }
            error =
                "line " + std::to_string(m_errorLine ? m_errorLine : m_tok.line) + ": " + m_error;
            return false;
        }
        return true;
    }

private:
    void Advance() { m_tok = m_lex.Next(); }
    bool Fail(const std::string& why) {
        if (m_error.empty()) {
            m_error = m_tok.number == -1 && m_tok.kind == Token::End && !m_tok.text.empty()
                          ? m_tok.text
                          : why;
            m_errorLine = m_tok.line;
        }
        return false;
    }
    bool IsWord(const char* w) const { return m_tok.kind == Token::Word && m_tok.text == w; }
    bool Expect(const char* w) {
        if (!IsWord(w)) {
            return Fail(std::string("expected ") + w);
        }
        Advance();
        return true;
    }
    bool Int(int& value, long long lo, long long hi, const char* what) {
        long long v = m_tok.number;
        if (m_tok.kind == Token::Word) {
            auto it = m_out.symbols.find(m_tok.text);
            if (it == m_out.symbols.end()) {
                return Fail(std::string("expected ") + what + ", not the unknown name " +
                            m_tok.text);
            }
            v = it->second;
        } else if (m_tok.kind != Token::Number) {
            return Fail(std::string("expected ") + what);
        }
        if (v < lo || v > hi) {
            return Fail(std::string("expected ") + what);
        }
        value = static_cast<int>(v);
        Advance();
        return true;
    }
    bool Str(std::string& value, const char* what) {
        if (m_tok.kind != Token::String) {
            return Fail(std::string("expected ") + what);
        }
        value = m_tok.text;
        Advance();
        return true;
    }
    // term ('|' term)*, terms being numbers, style names or NOT name.
    bool Styles(DWORD& set, DWORD& removed) {
        set = 0;
        removed = 0;
        for (;;) {
            bool negate = false;
            if (IsWord("NOT")) {
                negate = true;
                Advance();
            }
            DWORD v = 0;
            if (m_tok.kind == Token::Number) {
                v = static_cast<DWORD>(m_tok.number);
            } else if (m_tok.kind == Token::Word && LookupStyleName(m_tok.text, v)) {
            } else {
                return Fail("unknown style " +
                            (m_tok.text.empty() ? std::string("(none)") : m_tok.text));
            }
            Advance();
            if (negate) {
                removed |= v;
            } else {
                set |= v;
            }
            if (m_tok.kind != Token::Bar) {
                return true;
            }
            Advance();
        }
    }
    bool StartsStyle() const {
        DWORD v;
        return m_tok.kind == Token::Number || IsWord("NOT") ||
               (m_tok.kind == Token::Word && LookupStyleName(m_tok.text, v));
    }
    // A number or one of the standard command names.
    bool ControlId(int& id) {
        static const std::map<std::string, int> names = {
            {"IDOK", IDOK},         {"IDCANCEL", IDCANCEL},
            {"IDABORT", IDABORT},   {"IDRETRY", IDRETRY},
            {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},
            {"IDNO", IDNO},         {"IDCLOSE", IDCLOSE},
            {"IDHELP", IDHELP},     {"IDC_STATIC", IDC_STATIC}};
        if (m_tok.kind == Token::Word && !m_out.symbols.count(m_tok.text)) {
            auto it = names.find(m_tok.text);
            if (it == names.end()) {
                return Fail("unknown control id " + m_tok.text);
            }
            id = it->second;
            Advance();
            return true;
        }
        return Int(id, -1, 65535, "control id -1..65535");
    }
    bool Id(UINT& id) {
        int v = 0;
        if (!Int(v, 0, 65535, "resource id 0..65535")) {
            return false;
        }
        id = static_cast<UINT>(v);
        return true;
    }

    bool Statement() {
        if (m_tok.kind == Token::Directive) {
            // Errors name the directive's own line.
            const std::string line = m_tok.text;
            if (!Directive(line, 0)) {
                return false;
            }
            Advance();
            return true;
        }
        if (IsWord("MENU") || IsWord("MENUEX")) {
            return Menu();
        }
        if (IsWord("STRINGTABLE")) {
            return StringTable();
        }
        if (IsWord("ICON") || IsWord("BITMAP")) {
            bool icon = IsWord("ICON");
            Advance();
            UINT id;
            std::string path;
            if (!Id(id) || !Str(path, "file name")) {
                return false;
            }
            (icon ? m_out.icons : m_out.bitmaps)[id] = path;
            return true;
        }
        if (IsWord("DIALOG") || IsWord("DIALOGEX")) {
            return Dialog();
        }
        return Fail("expected STRINGTABLE, ICON, BITMAP, MENU or DIALOG");
    }

    // "#define NAME value" (a number or a name defined before; a define
    // without a value, a header guard, is passed over) and "#include
    // "file"" (its #define lines; nested includes up to a depth of 8).
    bool Directive(const std::string& line, int depth) {
        std::size_t p = line.find_first_of(" \t");
        std::string word = line.substr(0, p);
        std::string rest = p == std::string::npos ? std::string() : line.substr(p);
        auto trim = [](std::string v) {
            std::size_t c = v.find("//");
            if (c != std::string::npos) {
                v.erase(c);
            }
            std::size_t b = v.find_first_not_of(" \t\r()");
            std::size_t e = v.find_last_not_of(" \t\r()");
            return b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
        };
        if (word == "#define") {
            std::string body = trim(rest);
            std::size_t sp = body.find_first_of(" \t");
            std::string name = body.substr(0, sp);
            std::string value = sp == std::string::npos ? std::string() : trim(body.substr(sp));
            if (name.empty() ||
                !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
                return Fail("bad #define");
            }
            if (value.empty()) {
                return true;
            }
            if (auto it = m_out.symbols.find(value); it != m_out.symbols.end()) {
                m_out.symbols[name] = it->second;
                return true;
            }
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(value.c_str(), &end, 0);
            if (errno != 0 || !end || *end != '\0' || v < INT_MIN || v > UINT_MAX) {
                // Not an id (a string or an expression): not for the script.
                return true;
            }
            m_out.symbols[name] = v;
            return true;
        }
        if (word == "#include") {
            std::string name = trim(rest);
            if (name.size() < 2 || name.front() != '"' || name.back() != '"') {
                return Fail("expected #include \"file\"");
            }
            name = name.substr(1, name.size() - 2);
            // A header read once gave all its names: reading it again adds
            // nothing (and a header that includes itself ends here).
            if (!m_included.insert(name).second) {
                return true;
            }
            std::optional<std::string> text = m_readInclude ? m_readInclude(name) : std::nullopt;
            if (!text) {
                return Fail("cannot read #include \"" + name + "\"");
            }
            if (depth >= 8) {
                return Fail("#include nested too deep");
            }
            std::size_t start = 0;
            while (start < text->size()) {
                std::size_t e = text->find('\n', start);
                std::string l = trim(
                    text->substr(start, e == std::string::npos ? std::string::npos : e - start));
                start = e == std::string::npos ? text->size() : e + 1;
                if ((l.rfind("#define", 0) == 0 || l.rfind("#include", 0) == 0) &&
                    !Directive(l, depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        return true;
    }

    // MENU id BEGIN items END; items are POPUP "text" [flags] BEGIN items
    // END, MENUITEM "text" id [flags] and MENUITEM SEPARATOR.
    bool Menu() {
        Advance();
        UINT id;
        if (!Id(id)) {
            return false;
        }
        while (IsWord("DISCARDABLE") || IsWord("PRELOAD") || IsWord("LOADONCALL") ||
               IsWord("MOVEABLE") || IsWord("PURE")) {
            Advance();
        }
        MenuTemplate root;
        root.flags = MF_POPUP;
        if (!MenuItems(root, 0)) {
            return false;
        }
        m_out.menus[id] = std::move(root);
        return true;
    }

    // Option words after an item, alone or joined by '|': GRAYED, INACTIVE,
    // CHECKED, MENUBARBREAK...
    bool MenuOptions(UINT& flags) {
        for (;;) {
            if (m_tok.kind == Token::Bar) {
                Advance();
                continue;
            }
            if (IsWord("GRAYED")) {
                flags |= MF_GRAYED;
            } else if (IsWord("INACTIVE")) {
                flags |= MF_DISABLED;
            } else if (IsWord("CHECKED")) {
                flags |= MF_CHECKED;
            } else if (IsWord("HELP") || IsWord("MENUBARBREAK") || IsWord("MENUBREAK")) {
            } else if (m_tok.kind == Token::Word && !IsWord("MENUITEM") && !IsWord("POPUP") &&
                       !IsWord("END") && !IsWord("BEGIN")) {
                return Fail("unknown menu flag " + m_tok.text);
            } else {
                return true;
            }
            Advance();
        }
    }

    bool MenuItems(MenuTemplate& menu, int depth) {
        if (depth >= 8) {
            return Fail("menu nested too deep");
        }
        if (!Expect("BEGIN")) {
            return false;
        }
        while (!IsWord("END")) {
            if (menu.items.size() >= 1024) {
                return Fail("too many menu items");
            }
            MenuTemplate item;
            if (IsWord("POPUP")) {
                Advance();
                item.flags = MF_POPUP;
                if (!Str(item.text, "pop-up text")) {
                    return false;
                }
                if (!MenuOptions(item.flags) || !MenuItems(item, depth + 1)) {
                    return false;
                }
            } else if (IsWord("MENUITEM")) {
                Advance();
                if (IsWord("SEPARATOR")) {
                    Advance();
                    item.flags = MF_SEPARATOR;
                } else {
                    int cmd = 0;
                    if (!Str(item.text, "item text") || !Int(cmd, 0, 65535, "menu id 0..65535")) {
                        return false;
                    }
                    item.id = static_cast<UINT>(cmd);
                    if (!MenuOptions(item.flags)) {
                        return false;
                    }
                }
            } else {
                return Fail("expected POPUP, MENUITEM or END");
            }
            menu.items.push_back(std::move(item));
        }
        Advance();
        return true;
    }

    bool StringTable() {
        Advance();
        if (!Expect("BEGIN")) {
            return false;
        }
        while (!IsWord("END")) {
            UINT id;
            std::string text;
            if (!Id(id) || !Str(text, "string")) {
                return false;
            }
            m_out.strings[id] = text;
        }
        Advance();
        return true;
    }

    bool Dialog() {
        Advance();
        DialogTemplate d;
        if (!Id(d.id)) {
            return false;
        }
        if (!Int(d.x, -32768, 32767, "x") || !Int(d.y, -32768, 32767, "y") ||
            !Int(d.cx, 0, 32767, "width") || !Int(d.cy, 0, 32767, "height")) {
            return false;
        }
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        for (;;) {
            if (IsWord("CAPTION")) {
                Advance();
                if (!Str(d.caption, "caption")) {
                    return false;
                }
            } else if (IsWord("FONT")) {
                Advance();
                if (!Int(d.pointSize, 1, 72, "point size 1..72") || !Str(d.face, "font face")) {
                    return false;
                }
            } else if (IsWord("STYLE") || IsWord("EXSTYLE")) {
                bool ex = IsWord("EXSTYLE");
                Advance();
                DWORD set, removed;
                if (!Styles(set, removed)) {
                    return false;
                }
                (ex ? d.exStyle : d.style) = set & ~removed;
            } else {
                break;
            }
        }
        if (!Expect("BEGIN")) {
            return false;
        }
        while (!IsWord("END")) {
            if (!IsWord("CONTROL")) {
                return Fail("expected CONTROL or END");
            }
            Advance();
            ControlTemplate c;
            if (!ControlId(c.id)) {
                return false;
            }
            if (m_tok.kind == Token::Word || m_tok.kind == Token::String) {
                c.className = m_tok.text;
                Advance();
            } else {
                return Fail("expected control class");
            }
            // The text, or the resource id of an SS_ICON / SS_BITMAP picture.
            if (m_tok.kind == Token::String) {
                c.text = m_tok.text;
                Advance();
            } else if (m_tok.kind == Token::Number ||
                       (m_tok.kind == Token::Word && m_out.symbols.count(m_tok.text))) {
                UINT picture = 0;
                if (!Id(picture)) {
                    return false;
                }
                c.text = std::to_string(picture);
            } else {
                return Fail("expected control text");
            }
            if (!Int(c.x, -32768, 32767, "x") || !Int(c.y, -32768, 32767, "y") ||
                !Int(c.cx, 0, 32767, "width") || !Int(c.cy, 0, 32767, "height")) {
                return false;
            }
            c.style = WS_CHILD | WS_VISIBLE;
            if (StartsStyle()) {
                DWORD set, removed;
                if (!Styles(set, removed)) {
                    return false;
                }
                c.style = (c.style | set) & ~removed;
            }
            if (IsWord("EXSTYLE")) {
                Advance();
                DWORD set, removed;
                if (!Styles(set, removed)) {
                    return false;
                }
                c.exStyle = set & ~removed;
            }
            d.controls.push_back(std::move(c));
            if (d.controls.size() > 4096) {
                return Fail("too many controls");
            }
        }
        Advance();
        m_out.dialogs.push_back(std::move(d));
        return true;
    }

    Lexer m_lex;
    Token m_tok;
    const IncludeReader& m_readInclude;
    std::set<std::string> m_included;  // the headers read so far
    ResourceScript& m_out;
    std::string m_error;
    int m_errorLine = 0;
};

}  // namespace

bool ParseResourceScript(const std::string& text, ResourceScript& script, std::string& error) {
    return ParseResourceScript(text, IncludeReader(), script, error);
}

bool ParseResourceScript(const std::string& text, const IncludeReader& readInclude,
                         ResourceScript& script, std::string& error) {
    ResourceScript out;
    Parser p(text, readInclude, out);
    if (!p.Run(error)) {
        return false;
    }
    script = std::move(out);
    return true;
}

}  // namespace mfc
