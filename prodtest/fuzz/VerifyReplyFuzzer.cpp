// libFuzzer target: a verification service's reply body (service-supplied
// bytes) read as each of the four replies. A reading never throws, and its
// result keeps its promises: a login token is non-empty and fits a header
// line, an invalid reply is never a success.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "prodtest/VerifyReplies.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    QCHELPER::MobileLoginResult login = QCHELPER::ReadMobileLoginReply(body);
    Check(!login.ok || (!login.token.empty() && login.invalid.empty()));
    for (char c : login.token) {
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    }

    QCHELPER::MobileCheckResult check = QCHELPER::ReadMobileCheckReply(body);
    Check(check.invalid.empty() || check.outcome == QCHELPER::MobileCheckResult::Failed);

    for (const QCHELPER::NeutralResult& neutral :
         {QCHELPER::ReadNeutralLoginReply(body), QCHELPER::ReadNeutralCheckReply(body)}) {
        Check(neutral.invalid.empty() || (neutral.outcome != QCHELPER::NeutralResult::Accepted &&
                                          neutral.outcome != QCHELPER::NeutralResult::SessionLost));
    }
    return 0;
}
