#include "bedrock/CJsonRPCRegHelper.h"

#include "bedrock/CJsonRPCRegister.h"

namespace ORLEX {

CJsonRPCRegHelper::CJsonRPCRegHelper(const char* method, const char* uri,
                                     CFuncPtrHandler::Function fn) {
    CJsonRPCRegister::regFunction(method, uri, fn);
}

CJsonRPCRegHelper::CJsonRPCRegHelper(const char* method, const char* uri,
                                     CIJsonRPCHandler* handler) {
    CJsonRPCRegister::regHandler(method, uri, handler);
}

CJsonRPCRegHelper::~CJsonRPCRegHelper() = default;

}  // namespace ORLEX
