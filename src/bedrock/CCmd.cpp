#include "bedrock/CCmd.h"

#include <iomanip>

namespace {

CData trimmed(CData line) {
    line.removeSpaces();
    return line;
}

}  // namespace

CCmd::CCmd(const char* line) : m_line(trimmed(CData(line != nullptr ? line : ""))) {}

CCmd::CCmd(const CData& line) : m_line(trimmed(line)) {}

CCmd::CCmd(const std::string& line) : m_line(trimmed(CData(line))) {}

namespace {

// A new output holding `text`, positioned to append.
std::unique_ptr<std::stringstream> copyOutput(const std::unique_ptr<std::stringstream>& from) {
    if (!from) {
        return nullptr;
    }
    std::unique_ptr<std::stringstream> out(new std::stringstream);
    *out << from->str();
    return out;
}

}  // namespace

CCmd::CCmd(const CCmd& o) : m_line(o.m_line), m_output(copyOutput(o.m_output)) {}

CCmd& CCmd::operator=(const CCmd& o) {
    if (this != &o) {
        m_line = o.m_line;
        m_output = copyOutput(o.m_output);
    }
    return *this;
}

CCmd::~CCmd() = default;

CData CCmd::name() const {
    const int space = m_line.find(" ");
    return space == CData::npos ? m_line : m_line.substring(0, space);
}

CData CCmd::value() const {
    const int space = m_line.find(" ");
    return space == CData::npos ? CData("") : m_line.substring(space + 1, -1);
}

namespace {

// Position of " -<opt>" in the line outside double-quoted values, or npos.
// Quoted values come from outside (query parameters of "/cmd/*"), so a value
// holding " -opt" must not read as an option.
size_t findOption(const std::string& line, const char* opt) {
    const std::string key = std::string(" -") + opt;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && line.compare(i, key.size(), key) == 0) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

bool CCmd::hasOpt(const char* opt) const {
    if (opt == nullptr) {
        return false;
    }
    const std::string line(m_line.c_str(), static_cast<size_t>(m_line.length()));
    return findOption(line, opt) != std::string::npos;
}

CData CCmd::getOpt(const char* opt) const {
    if (opt == nullptr) {
        return CData("");
    }
    const std::string line(m_line.c_str(), static_cast<size_t>(m_line.length()));
    const size_t at = findOption(line, opt);
    if (at == std::string::npos) {
        return CData("");
    }
    size_t pos = line.find(' ', at + 1);
    if (pos == std::string::npos) {
        return CData("");  // the option ends the line
    }
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string::npos) {
        return CData("");
    }
    std::string value;
    if (line[pos] == '"') {
        const size_t close = line.find('"', pos + 1);
        value =
            line.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
    } else {
        const size_t end = line.find(' ', pos);
        value = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    }
    CData result(value);
    result.removeSpaces();
    return result;
}

std::stringstream& CCmd::stream() {
    if (!m_output) {
        m_output.reset(new std::stringstream);
    }
    return *m_output;
}

void CCmd::outHelpInfo(const char* name, const char* text) {
    std::stringstream& out = stream();
    out << std::left << std::setw(12) << (name != nullptr ? name : "")
        << (text != nullptr ? text : "") << "\n";
}

std::string CCmd::sstr() const {
    if (!m_output) {
        return std::string();
    }
    const std::string all = m_output->str();
    const CData filter = getOpt("findstr");
    if (filter.empty()) {
        return all;
    }
    const std::string needle(filter.c_str(), static_cast<size_t>(filter.length()));
    std::string result;
    std::istringstream lines(all);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(needle) != std::string::npos) {
            result += line;
            result += "\r\n";
        }
    }
    return result;
}
