#include "bedrock/CConfigApplication.h"

#include "bedrock/CodePage.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Util/LayeredConfiguration.h>

#include <unistd.h>

#include <climits>

namespace ORLEX {

namespace {

std::string programDir() {
    char buf[PATH_MAX] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        return "";
    }
    Poco::Path p(std::string(buf, static_cast<size_t>(n)));
    return p.parent().toString();
}

}  // namespace

CConfigApplication::CConfigApplication() {
    config().setString("application.dir", programDir());
}

CConfigApplication::CConfigApplication(const std::string& file) : CConfigApplication() {
    // Loaded below the writable layer, so set() and SaveParam still win.
    loadConfiguration(file, m_nextPriority--);
    applySettings();
}

CConfigApplication::~CConfigApplication() = default;

int CConfigApplication::load(const std::string& file) {
    try {
        loadConfiguration(file, m_nextPriority--);
        applySettings();
        return 0;
    } catch (const Poco::Exception&) {
        return -1;
    }
}

void CConfigApplication::set(const std::string& key, const std::string& value) {
    config().setString(key, value);
    applySettings();
}

void CConfigApplication::applySettings() {
    if (config().hasProperty("ansi.codepage")) {
        setAnsiCodePage(config().getString("ansi.codepage"));
    }
}

}  // namespace ORLEX
