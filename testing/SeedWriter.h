#pragma once

// The common part of fuzz seed generators: a program given a folder that it
// fills with a small corpus, one file per seed.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "testing/Bytes.h"

namespace orlextest {

class SeedWriter {
public:
    // Seeds go into `dir`, which must exist.
    explicit SeedWriter(std::string dir) : m_dir(std::move(dir)) {}

    // Writes the seed as <dir>/<name>; false (and ok() false) when it fails.
    bool write(const std::string& name, std::string_view data);
    bool write(const std::string& name, const Bytes& data);
    bool write(const std::string& name, const void* data, size_t size);
    // Writes the seed as <dir>/seed<N>, N counting from 0 over add() calls.
    bool add(std::string_view data);
    bool add(const Bytes& data);

    // False once any write failed.
    bool ok() const { return m_ok; }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
    int m_next = 0;
    bool m_ok = true;
};

// main() of a seed generator: calls generate with a writer on argv[1].
// Returns 0 when every seed was written, 1 when one was not, 2 (with a usage
// line on stderr) when no folder was given.
int seedMain(int argc, char** argv, const std::function<void(SeedWriter&)>& generate);

// A patterned record of size bytes: byte i is (seed + 7 i) & 0xFF.
inline std::string patternSeed(size_t size, int seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        s[i] = static_cast<char>((seed + i * 7) & 0xFF);
    }
    return s;
}

}  // namespace orlextest
