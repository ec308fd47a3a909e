#pragma once

// The boxes of a device operation's outcome (CallResult.h): done shows
// doneText with the information icon (nothing when it is empty), not
// supported the unsupported text with the warning icon, failed failedText
// with the error icon; all with the operation's caption. UI thread.

#include <string>

#include "prodtest/CallResult.h"

class CWnd;

namespace QCHELPER {

// Shows outcome's box over owner and returns outcome.
CallOutcome ShowCallOutcome(CWnd& owner, CallOutcome outcome, const std::string& caption,
                            const std::string& doneText, const std::string& failedText);

}  // namespace QCHELPER
