#include "platform/office/ServerError.h"

#include "platform/com/COleException.h"

namespace office {

void raise(const std::string& text) {
    AfxThrowOleDispatchException(1004, text.c_str());
}

}  // namespace office
