#pragma once

#include "bedrock/BedrockExport.h"

#include <Poco/Util/Application.h>

#include <string>

namespace ORLEX {

// Minimal hosting application for ORLEX::Config: a Poco application object
// whose configuration is filled from properties, ini or XML files. Only one
// Poco application object may exist at a time; create it on the main thread
// before the libraries start and destroy it after they stopped. Loading a
// file or setting a key also applies "ansi.codepage" (an unknown name keeps
// the code page in use).
class BEDROCK_API CConfigApplication : public Poco::Util::Application {
public:
    // Sets "application.dir" to the running program's directory (with a
    // trailing "/").
    CConfigApplication();
    // The same, then loads the file (see load); throws Poco exceptions when
    // the file cannot be read.
    explicit CConfigApplication(const std::string& file);
    ~CConfigApplication() override;

    // Adds the keys of a ".properties", ".ini" or ".xml" file (later files
    // take precedence over earlier ones): 0, or -1 when the file cannot be
    // read or its type is unknown.
    int load(const std::string& file);

    // Sets one key in the running configuration.
    void set(const std::string& key, const std::string& value);

private:
    // Hands settings with process-wide effect to their owners
    // ("ansi.codepage" to the code page helper).
    void applySettings();

    int m_nextPriority = -1;
};

}  // namespace ORLEX
