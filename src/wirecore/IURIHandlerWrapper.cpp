#include "wirecore/IURIHandlerWrapper.h"

#include <Poco/String.h>

namespace ORLEX {
namespace Net {

bool IURIHandlerWrapper::isMatch(const std::string& path, const std::string& pattern) {
    if (pattern.empty()) {
        return false;
    }
    const std::string lower = Poco::toLower(path);
    if (pattern.back() == '*') {
        const std::string prefix = Poco::toLower(pattern.substr(0, pattern.size() - 1));
        if (lower.size() < prefix.size()) {
            return false;
        }
        return lower.compare(0, prefix.size(), prefix) == 0;
    }
    return lower == pattern;
}

}  // namespace Net
}  // namespace ORLEX
