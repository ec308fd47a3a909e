#pragma once

// What the label server's objects of one application share: whether it has
// quit, and the formats (label templates) it has open. Objects of the label
// server belong to the thread that created them (the program's UI thread,
// which the drawing of labels needs).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/LabelTemplate.h"

namespace office {

// One open format: its template and what the client set for the print.
struct OpenFormat {
    std::string path;
    LabelTemplate label;
    std::map<std::string, std::string> subStrings;
    int copies = 1;
    std::string printer;  // from Formats.Open; empty: the template's or the settings'
    bool flag2 = false;
    bool flag1E = false;
    bool open = true;
};

struct LabelSession {
    bool quit = false;
    std::vector<std::shared_ptr<OpenFormat>> formats;

    // Raises a dispatch error when the application has quit.
    void checkRunning() const;
};

// Raises a dispatch error unless the session runs and the format is open.
void checkOpen(const LabelSession& session, const OpenFormat& format);

}  // namespace office
