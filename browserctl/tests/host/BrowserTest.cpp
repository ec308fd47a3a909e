// kq410host's demo page in headless Chromium (browser_check.py tells the
// checks); the screenshots of the host's window and of the page are kept in
// the build folder.

#include <gtest/gtest.h>

#include "testing/Process.h"
#include "testing/TempDir.h"

TEST(HostInBrowser, TheDemoPageScriptsTheControl) {
    orlextest::TempDir work;
    orlextest::RunOptions options;
    options.timeoutMs = 240000;
    const auto r = orlextest::run({"/usr/bin/python3", KQ410HOST_BROWSER_CHECK, KQ410HOST_PROGRAM,
                                   work.path(), KQ410HOST_SCREENSHOT_DIR},
                                  options);
    EXPECT_TRUE(r.ok()) << r.output << r.errors;
}
