#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "testing/Process.h"
#include "testing/TempDir.h"

using namespace orlextest;

TEST(Process, ArgumentsReachTheProgramUnchanged) {
    // No shell in between: quotes, spaces and '$' are plain characters.
    RunResult r = run({"printf", "%s|", "a b", "'q'", "$HOME", ""});
    EXPECT_EQ(0, r.status);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ("a b|'q'|$HOME||", r.output);
}

TEST(Process, StatusAndStreams) {
    struct Case {
        const char* name;
        const char* script;
        bool merge;
        int status;
        const char* output;
        const char* errors;
    } cases[] = {
        {"merged", "echo out; echo err >&2; exit 3", true, 3, "out\nerr\n", ""},
        {"separate", "echo out; echo err >&2", false, 0, "out\n", "err\n"},
        {"killed", "kill -9 $$", true, 128 + 9, "", ""},
        {"stdin is empty", "cat", true, 0, "", ""},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.mergeStderr = c.merge;
        RunResult r = runShell(c.script, o);
        EXPECT_EQ(c.status, r.status) << c.name;
        EXPECT_EQ(c.output, r.output) << c.name;
        EXPECT_EQ(c.errors, r.errors) << c.name;
        EXPECT_EQ(c.status == 0, r.ok()) << c.name;
    }
}

TEST(Process, WorkDirMissingProgramAndTimeOut) {
    TempDir dir("testsupport");
    RunOptions in;
    in.workDir = dir.path();
    EXPECT_EQ(dir.path() + "\n", run({"pwd"}, in).output);
    EXPECT_EQ(127, run({"/no/such/program"}).status);
    EXPECT_EQ(-1, run({}).status);

    RunOptions quick;
    quick.timeoutMs = 200;
    const auto start = std::chrono::steady_clock::now();
    RunResult r = run({"sleep", "10"}, quick);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(128 + 9, r.status);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Process, LargeOutputOnBothStreamsDoesNotBlock) {
    // More than a pipe holds on each stream at once.
    RunOptions o;
    o.mergeStderr = false;
    RunResult r = runShell("head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2", o);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(300000u, r.output.size());
    EXPECT_EQ(200000u, r.errors.size());
}

TEST(Process, WaitForExitReportsTheStatusOrEndsAHungChild) {
    pid_t pid = ::fork();
    if (pid == 0) {
        _exit(77);
    }
    ChildExit e = waitForExit(pid, 5000);
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(77, e.code);
    EXPECT_FALSE(e.timedOut);

    pid = ::fork();
    if (pid == 0) {
        ::pause();
        _exit(0);
    }
    const auto start = std::chrono::steady_clock::now();
    e = waitForExit(pid, 100);
    EXPECT_TRUE(e.timedOut);
    EXPECT_FALSE(e.exited);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(0, ::kill(pid, 0));  // reaped: the pid is gone

    pid = ::fork();
    if (pid == 0) {
        ::raise(SIGTERM);
        _exit(0);
    }
    e = waitForExit(pid, 5000);
    EXPECT_FALSE(e.exited);  // ended by a signal
    EXPECT_FALSE(e.timedOut);
}
