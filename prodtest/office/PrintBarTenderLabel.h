#pragma once

// Label printing through the automation server "BarTender.Application":
// one call opens the format file (*.btw), fills its named sub-strings with
// the unit's identifiers, prints and quits the server again. It runs on the
// calling thread (the configuration page's UI thread) and relies on COM being
// initialised there by the program's start-up.

#include <map>
#include <string>

#include "platform/mfc/CString.h"

// Sub-string name -> value, applied in ascending order of the names.
using LabelFields = std::map<CString, CString>;

// Prints copies of the label of the format file, filled from fields (none
// when null); showPrintDialog asks the server for its print dialog. True
// when the label was sent to printing; false with the reason in the label
// error text.
bool PrintBarTenderLabel(const CString& formatPath, const LabelFields* fields, int copies,
                         bool showPrintDialog);

// A copy of the label error text: empty at start, set by every failed print
// and left as it was by a successful one. The text is narrow, in the ANSI
// code page (bedrock's fromAnsi gives the UTF-8 text to show).
std::string GetLabelErrorText();
