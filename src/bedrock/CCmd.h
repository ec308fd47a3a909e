#pragma once

// CCmd: one console command line with the text its targets write. The line
// is "name value", the value holding the options ("-findstr 8080",
// -f "a b"). A command lives for one execution on one thread.

#include <memory>
#include <sstream>
#include <string>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

class BEDROCK_API CCmd {
public:
    // The line with the spaces at both ends removed (null counts as "").
    explicit CCmd(const char* line);
    explicit CCmd(const CData& line);
    explicit CCmd(const std::string& line);
    // Copies the line and the output written so far (each copy owns its own
    // output).
    CCmd(const CCmd& o);
    CCmd& operator=(const CCmd& o);
    ~CCmd();

    const CData& line() const { return m_line; }
    // The characters before the first space (the whole line without one).
    CData name() const;
    // Everything after the first space; "" without one.
    CData value() const;
    // True when the line holds " -" directly followed by opt (a longer option
    // starting with opt matches too); false for null.
    bool hasOpt(const char* opt) const;
    // The option's value: the next word after it, or the text between double
    // quotes; trimmed. "" when the option is absent or ends the line.
    CData getOpt(const char* opt) const;
    // The output, created on first use; owned by the command.
    std::stringstream& stream();
    // Writes one help line: name left-aligned in 12 columns, text, "\n".
    void outHelpInfo(const char* name, const char* text);
    // The output; with a non-empty "-findstr" value only the lines holding
    // it, each followed by "\r\n". "" when nothing was written.
    std::string sstr() const;

private:
    CData m_line;
    std::unique_ptr<std::stringstream> m_output;
};
