#pragma once

// Hook of the host that maps a static request path to a file of its own.

#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CIStaticFilePathTransform {
public:
    // True when filePath was filled in for requestPath (called on the HTTP
    // worker threads; the host's mapping is trusted as it stands).
    virtual bool transform(const std::string& requestPath, std::string& filePath) = 0;

protected:
    ~CIStaticFilePathTransform() = default;
};

}  // namespace Net
}  // namespace ORLEX
