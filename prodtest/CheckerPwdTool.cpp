// corvala-checkerpwd: makes the stored form of the station's settings
// password ([autoCheck] checkerPwd) — the program's only generator of it.
//
//   corvala-checkerpwd                 prints the stored form
//   corvala-checkerpwd --store [FILE]  writes it into the secrets file
//                                      (default: the program data folder's)
//
// The password is read from the terminal twice without echo, or else as the
// first line of standard input. It is never printed or logged.

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "prodtest/CSecretsStore.h"
#include "prodtest/CheckerPassword.h"
#include "prodtest/ProgramPaths.h"

namespace {

constexpr const char* kUsage =
    "usage: corvala-checkerpwd [--store [SECRETS_FILE]]\n"
    "Reads the settings password (twice from a terminal, without echo; else the first line of\n"
    "standard input) and prints its stored form for [autoCheck] checkerPwd; with --store it is\n"
    "written into the secrets file instead (default: the program data folder's secrets.ini).\n";

// One line from standard input; the terminal's echo is off meanwhile.
bool ReadSecretLine(const char* prompt, std::string& line) {
    bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::fputs(prompt, stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    bool ok = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool store = false;
    std::string secretsPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--store") == 0 && !store) {
            store = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                secretsPath = argv[++i];
            }
        } else {
            std::fputs(kUsage, stderr);
            return 1;
        }
    }

    std::string password;
    if (!ReadSecretLine("Settings password: ", password) || password.empty()) {
        std::fputs("corvala-checkerpwd: no password given\n", stderr);
        return 1;
    }
    if (::isatty(STDIN_FILENO)) {
        std::string again;
        if (!ReadSecretLine("Again: ", again) || again != password) {
            std::fputs("corvala-checkerpwd: the two passwords differ\n", stderr);
            return 1;
        }
    }
    std::string form = MakeCheckerPasswordForm(password);
    if (form.empty()) {
        std::fputs("corvala-checkerpwd: the stored form could not be made\n", stderr);
        return 2;
    }
    if (!store) {
        std::printf("%s\n", form.c_str());
        return 0;
    }
    if (secretsPath.empty()) {
        std::string folder = QCHELPER::ProgramDataFolder();
        if (folder.empty()) {
            std::fputs("corvala-checkerpwd: no program data folder\n", stderr);
            return 2;
        }
        secretsPath = folder + "secrets.ini";
    }
    QCHELPER::CSecretsStore* secrets = QCHELPER::CSecretsStore::Instance();
    secrets->Load(secretsPath);
    secrets->Set("autoCheck", "checkerPwd", form);
    if (!secrets->Save()) {
        std::fprintf(stderr, "corvala-checkerpwd: cannot write %s\n", secretsPath.c_str());
        return 2;
    }
    std::printf("[autoCheck] checkerPwd stored in %s\n", secretsPath.c_str());
    return 0;
}
