#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/win32/CChildProcess.h"
#include "platform/win32/ShellExecute.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

namespace {

std::string ReadAll(win32::CChildProcess& p) {
    std::string out;
    char buf[256];
    for (int i = 0; i < 500; ++i) {
        int n = p.Read(buf, sizeof(buf), 20);
        if (n < 0) {
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

TEST(ChildProcessTest, OutputAndErrorOnThePipeNoShell) {
    win32::CChildProcess p;
    // The argument reaches the program verbatim: no shell expands or splits it.
    ASSERT_EQ(p.Start({"/bin/sh", "-c", "echo out; echo err >&2; echo \"$0\"", "$HOME; x"}), 0);
    EXPECT_EQ(ReadAll(p), "out\nerr\n$HOME; x\n");
    int code = -1;
    EXPECT_EQ(p.Wait(5000, &code), 1);
    EXPECT_EQ(code, 0);
}

TEST(ChildProcessTest, WorkDirAndExitCode) {
    win32::CChildProcess p;
    ASSERT_EQ(p.Start({"sh", "-c", "pwd; exit 3"}, "/tmp"), 0);
    EXPECT_EQ(ReadAll(p), "/tmp\n");
    int code = 0;
    EXPECT_EQ(p.Wait(5000, &code), 1);
    EXPECT_EQ(code, 3);
}

TEST(ChildProcessTest, KillEndsTheWholeGroup) {
    win32::CChildProcess p;
    ASSERT_EQ(p.Start({"sh", "-c", "sleep 30 & echo $!; wait"}), 0);
    char buf[64] = {};
    ASSERT_GT(p.Read(buf, sizeof(buf) - 1, 5000), 0);
    pid_t grandchild = std::atoi(buf);
    ASSERT_GT(grandchild, 0);
    EXPECT_EQ(getpgid(grandchild), p.Pid());
    EXPECT_EQ(p.Available(), 0);
    EXPECT_EQ(p.Wait(20), 0);
    EXPECT_TRUE(p.Kill());
    int code = 0;
    EXPECT_EQ(p.Wait(5000, &code), 1);
    EXPECT_EQ(code, 128 + 9);
    // The grandchild in the same group dies too (it is reaped by init).
    EXPECT_TRUE(orlextest::waitFor([grandchild] {
        std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
        std::string s;
        std::getline(stat, s);
        return !stat || s.find(") Z") != std::string::npos;
    }));
}

TEST(ChildProcessTest, StartFailures) {
    win32::CChildProcess p;
    EXPECT_EQ(p.Start({}), -1);
    EXPECT_EQ(p.Start({"/nonexistent/program"}), -1);
    EXPECT_EQ(p.Available(), -1);
}

TEST(ShellExecuteTest, OpensThroughTheOpenerByArgumentVector) {
    orlextest::TempDir tmp("win32shell");
    std::string dir = tmp.path();
    std::string log = tmp.file("log");
    std::string recorder = tmp.file("rec.sh");
    std::ofstream(recorder) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done >> " << log
                            << "\n";
    std::system(("chmod +x " + recorder).c_str());
    win32::SetDesktopOpener({recorder, "--flag"});
    auto ok = [](HINSTANCE h) { return reinterpret_cast<std::intptr_t>(h) > 32; };
    EXPECT_TRUE(ok(
        ShellExecute(nullptr, "open", "http://192.0.2.1/?a=1;b=$(id)", nullptr, nullptr, SW_SHOW)));
    std::string content;
    orlextest::waitFor([&] {
        content = orlextest::readText(log);
        return content.find("$(id)") != std::string::npos;
    });
    EXPECT_EQ(content, "[--flag]\n[http://192.0.2.1/?a=1;b=$(id)]\n");
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(
                  ShellExecute(nullptr, nullptr, "missing.txt", nullptr, dir.c_str(), SW_HIDE)),
              SE_ERR_FNF);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(
                  ShellExecute(nullptr, "print", "x", nullptr, nullptr, SW_HIDE)),
              SE_ERR_NOASSOC);
    win32::SetDesktopOpener({});
}

}  // namespace

namespace {

TEST(ChildProcessTest, ErrorsOnAPipeOfTheirOwn) {
    win32::CChildProcess p;
    ASSERT_EQ(p.Start({"/bin/sh", "-c", "echo out; echo err >&2"}, {},
                      win32::CChildProcess::Errors::OwnPipe),
              0);
    EXPECT_EQ(ReadAll(p), "out\n");
    char buf[64] = {};
    ASSERT_EQ(p.ReadErrors(buf, sizeof(buf) - 1, 5000), 4);
    EXPECT_STREQ(buf, "err\n");
    EXPECT_EQ(p.Wait(5000), 1);
    win32::CChildProcess merged;
    EXPECT_EQ(merged.ReadErrors(buf, sizeof buf, 0), -1);  // no pipe
}

TEST(ChildProcessTest, TerminateAsksFirstAndKillsAfterTheGrace) {
    struct Case {
        const char* script;
        int code;  // how the child ended
    };
    // A program that ends on SIGTERM, and one that ignores it until SIGKILL.
    const Case cases[] = {{"echo go; sleep 30", 128 + 15},
                          {"trap '' TERM; echo go; while :; do sleep 0.05; done", 128 + 9}};
    for (const Case& c : cases) {
        win32::CChildProcess p;
        ASSERT_EQ(p.Start({"/bin/sh", "-c", c.script}), 0);
        char buf[16];
        ASSERT_GT(p.Read(buf, sizeof buf, 5000), 0);  // the trap is in place
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(p.Terminate(300));
        auto took = std::chrono::steady_clock::now() - start;
        int code = 0;
        EXPECT_EQ(p.Wait(0, &code), 1) << c.script;
        EXPECT_EQ(code, c.code) << c.script;
        if (c.code == 128 + 9) {
            EXPECT_GE(took, std::chrono::milliseconds(300));
        }
        EXPECT_FALSE(p.Terminate(300));  // nothing left to end
    }
}

}  // namespace
